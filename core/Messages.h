#pragma once
// Messages to the user. The model never shows a window itself: it hands every
// message to the message sink of the current model context, which the desktop
// program turns into a modal box, the command-line runner into a line on
// stderr, and the tests into a list they can assert on.

#include <string>
#include <vector>

namespace qb {

enum class MessageKind {
    Error,     // OK button, exclamation icon, owned by the active window
    Warning,   // OK button, exclamation icon, owned by the active window
    FileError  // OK button, no icon, no owner
};

struct Message {
    MessageKind kind;
    std::string text;
    std::string caption;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Delivers one message; returns when the user has acknowledged it.
    virtual void Show(const Message& message) = 0;
};

// Prints "CAPTION: TEXT" on standard error, one message per line.
class StderrMessageSink final : public MessageSink {
public:
    void Show(const Message& message) override;
};

// Keeps every message, oldest first (tests and the basin checker).
class CollectingMessageSink final : public MessageSink {
public:
    void Show(const Message& message) override { messages.push_back(message); }
    std::vector<Message> messages;
};

// Longest caption a message box takes; longer captions are cut.
inline constexpr std::size_t kMaxCaptionLength = 63;

// The three message functions of the model. Each returns 0.
int ShowError(const std::string& text, const std::string& caption = "");
int ShowWarning(const std::string& text, const std::string& caption = "");
int ShowFileError(const std::string& message, const std::string& path);

}  // namespace qb
