#pragma once
// Fixtures of the basin tree and dialog tests: a fresh model context with
// its messages collected, and a document on a scratch copy of the example
// basin (ExampleBasin.h) that is the working directory.

#include "ExampleBasin.h"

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

// Writes a file of the working directory.
inline void WriteFile(const QString& name, const std::string& text) {
    std::ofstream out(name.toStdString(), std::ios::binary);
    out << text;
}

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

    ScratchBasin folder;  // the working directory, holding a copy of the example basin
    ScopedModelContext scope;
    CollectingMessageSink sink;
    std::unique_ptr<CFenlowDoc> doc;
};

}  // namespace qb::test
