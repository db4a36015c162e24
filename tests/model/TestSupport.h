#pragma once
// Shared test fixtures: a fresh model context with captured messages and
// run log, and a scratch working directory.

#include "core/Messages.h"
#include "core/ModelContext.h"
#include "core/RunLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace qb::test {

// A fresh model context (new random streams, zero counters, default
// basin-wide values) whose messages and run-log lines the test can read.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() {
        SetMessageSink(&sink);
        SetRunLog(&runLog);
    }
    ~ModelTest() override {
        SetMessageSink(nullptr);
        SetRunLog(nullptr);
    }

    ScopedModelContext scope;
    CollectingMessageSink sink;
    MemoryRunLog runLog;
};

// The whole content of a file, byte for byte ("" when it cannot be read).
inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a text whose every line ends in CRLF (a CSV file); a text
// that does not end so fails the test.
inline std::vector<std::string> CrlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends in CRLF";
    return lines;
}

// A scratch directory that becomes the working directory for the object's
// lifetime and is removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() : m_Previous(std::filesystem::current_path()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps two test runs on one machine (two checkouts)
        // out of each other's folders.
        m_Path = std::filesystem::temp_directory_path() / ("quillbrook-test-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
        std::filesystem::current_path(m_Path);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(m_Previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return m_Path; }

    // Copies the shipped species files in, so that a document constructed
    // here loads them without a message.
    void CopyExampleSpecies() const {
#ifdef QUILLBROOK_EXAMPLES
        for (const char* name : {"psme.ini", "tshe.ini", "thpl.ini", "alru.ini"}) {
            const std::filesystem::path from = std::filesystem::path(QUILLBROOK_EXAMPLES) / name;
            std::filesystem::copy_file(from, m_Path / name, std::filesystem::copy_options::overwrite_existing);
        }
#endif
    }

    // Writes `text` to `name` inside the directory and returns its path.
    std::filesystem::path Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = m_Path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path m_Previous;
    std::filesystem::path m_Path;
};

}  // namespace qb::test

#include <clocale>

namespace qb::test {

// Switches LC_NUMERIC to a decimal-comma locale for the object's lifetime.
// active() is false when no such locale is available (the test then skips).
class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_Previous = previous ? previous : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                m_Active = *std::localeconv()->decimal_point == ',';
                if (m_Active) return;
            }
        }
        std::setlocale(LC_NUMERIC, m_Previous.c_str());
    }
    ~DecimalCommaLocale() { std::setlocale(LC_NUMERIC, m_Previous.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    bool active() const { return m_Active; }

private:
    std::string m_Previous;
    bool m_Active = false;
};

}  // namespace qb::test
