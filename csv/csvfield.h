#pragma once

#include "report/preparedpage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class AnsiCodePage;

namespace csv {

// Ends every field that carries text, and stands alone for each further grid cell of a box.
inline constexpr char kSeparator = ';';

// Appends the field of already encoded text, closing separator included: every byte below 32
// removed (line breaks, TABs), quoted with inner quotes doubled when it holds the separator or a
// quote, the separator alone when nothing is left.
void appendField(QByteArray &out, QByteArrayView text);

// Appends the field of a box of that font and width: its text laid out as the memo shows it
// (wrapped lines, each followed by CR LF) and converted to the code page, whose default
// character stands for what it lacks; then as appendField. scratch: room for the wrapped
// lines, kept from one box to the next.
void appendBoxField(QByteArray &out, ReportFont font, double widthPx, QStringView text,
                    const AnsiCodePage &ansi, QString &scratch);

} // namespace csv
