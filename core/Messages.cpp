/*
 * Turns the model's errors, warnings and file errors into Message records and passes them to the
 * active context's sink.
 */
#include "core/Messages.h"

#include "core/ModelContext.h"
#include "core/TerminalText.h"

#include <cstdio>

namespace qb {

namespace {

// An empty caption gives the fallback; a 70-character one keeps its first 63.
std::string CutCaption(const std::string& caption, const char* fallback) {
    if (caption.empty()) return fallback;
    return caption.substr(0, kMaxCaptionLength);
}

}  // namespace

void StderrMessageSink::Show(const Message& message) {
    std::fprintf(stderr, "%s: %s\n", EscapeControls(message.caption).c_str(), EscapeControls(message.text).c_str());
    std::fflush(stderr);
}

int ShowError(const std::string& text, const std::string& caption) {
    Messages().Show({MessageKind::Error, text, CutCaption(caption, "Error")});
    return 0;
}

int ShowWarning(const std::string& text, const std::string& caption) {
    Messages().Show({MessageKind::Warning, text, CutCaption(caption, "Warning")});
    return 0;
}

// Joins its two parts with " in ": "Cannot read" and "a.txt" show as "Cannot read in a.txt".
int ShowFileError(const std::string& message, const std::string& path) {
    Messages().Show({MessageKind::FileError, message + " in " + path, "File Error"});
    return 0;
}

}  // namespace qb
