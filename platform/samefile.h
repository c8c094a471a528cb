#pragma once

#include <QString>

// The names that stand for the files behind standard input and output (what the shell opened
// for "< a.csv" and "> b.csv"): Linux's own, and names no Windows file can have.
#ifdef Q_OS_WIN
inline constexpr char16_t kStandardInputFile[] = u"<standard input>";
inline constexpr char16_t kStandardOutputFile[] = u"<standard output>";
#else
inline constexpr char16_t kStandardInputFile[] = u"/dev/stdin";
inline constexpr char16_t kStandardOutputFile[] = u"/dev/stdout";
#endif

// True when both names reach one and the same existing file: the same path (on Windows also
// in other letter case or short form), a hard link, or a symbolic link to it. False when either
// does not exist or cannot be examined.
bool isSameFile(const QString &first, const QString &second);
