#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes for the tests' fixtures and checks.
namespace testfiles {

// Every byte of the file; empty when it cannot be opened.
QByteArray contents(const QString &fileName);

// A file of the source tree, from its path below the tree's root, as CTest names the root to
// every test (LIRAS_SOURCE_DIR).
QString sourcePath(const QString &relativePath);

// Makes the file hold exactly bytes; false when it cannot be opened or written whole.
bool put(const QString &fileName, const QByteArray &bytes);

// The system's words for a file that is not there, as the end of a message that gives the
// system's reason: "No such file or directory", or Windows' own in its language, without a
// final full stop.
QString missingFileReason();

// The message of a picture or file the program cannot open: "Cannot open file "PATH". REASON",
// the path as the system writes it.
QString cannotOpenText(const QString &path);

} // namespace testfiles
