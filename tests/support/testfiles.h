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

} // namespace testfiles
