#pragma once
// Fixtures of the basin tree and dialog tests: the example basin copied into a
// scratch working directory (links copied as their targets), a fresh model
// context with its messages collected, and a document opened on the copy.

#include "core/FenlowDoc.h"
#include "core/Messages.h"
#include "core/ModelContext.h"
#include "io/BasinFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace qb::test {

// The example basin of the source tree.
inline QString ExampleBasinFolder() {
    return QFINDTESTDATA("../../examples/cedar-fork");
}

// A scratch folder that is the working directory for its lifetime, holding
// a copy of the example basin with its species files (links followed).
class ExampleBasinCopy {
public:
    ExampleBasinCopy() : m_Previous(QDir::currentPath()) {
        namespace fs = std::filesystem;
        const fs::path from = ExampleBasinFolder().toStdString();
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(fs::canonical(entry.path()), fs::path(Path().toStdString()) / entry.path().filename());
        QDir::setCurrent(Path());
    }
    ~ExampleBasinCopy() { QDir::setCurrent(m_Previous); }
    ExampleBasinCopy(const ExampleBasinCopy&) = delete;
    ExampleBasinCopy& operator=(const ExampleBasinCopy&) = delete;

    QString Path() const { return m_Dir.path(); }
    QString File(const QString& name) const { return m_Dir.filePath(name); }
    // Writes a file of the scratch folder.
    void Write(const QString& name, const std::string& text) const {
        std::ofstream out(File(name).toStdString(), std::ios::binary);
        out << text;
    }

private:
    QTemporaryDir m_Dir;
    QString m_Previous;
};

// A fresh model context with collected messages and a document constructed
// in the example basin's copy (so it has the four species).
struct ExampleDocument {
    ExampleDocument() {
        SetMessageSink(&sink);
        doc = std::make_unique<CFenlowDoc>();
    }
    ~ExampleDocument() {
        doc.reset();
        SetMessageSink(nullptr);
    }
    bool Open(const QString& name = QStringLiteral("quillbrook.bsn")) {
        return OpenBasinFile(*doc, name.toStdString());
    }

    ExampleBasinCopy folder;
    ScopedModelContext scope;
    CollectingMessageSink sink;
    std::unique_ptr<CFenlowDoc> doc;
};

}  // namespace qb::test
