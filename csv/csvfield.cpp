#include "csv/csvfield.h"

#include "csv/csvtextwrap.h"
#include "platform/ansicodepage.h"

#include <algorithm>

namespace csv {

void appendField(QByteArray &out, QByteArrayView text)
{
    const bool quoted = std::any_of(text.begin(), text.end(),
                                    [](char byte) { return byte == kSeparator || byte == '"'; });
    // Written in place: at most two quotes, every byte twice and the separator.
    const qsizetype start = out.size();
    out.resize(start + 2 * text.size() + 3);
    char *to = out.data() + start;
    if (quoted)
        *to++ = '"';
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) < 32)
            continue; // line breaks (the final one too) and TABs go without replacement and need no quotes
        if (quoted && byte == '"')
            *to++ = '"';
        *to++ = byte;
    }
    if (quoted)
        *to++ = '"';
    *to++ = kSeparator;
    out.truncate(to - out.constData());
}

void appendBoxField(QByteArray &out, ReportFont font, double widthPx, QStringView text,
                    const AnsiCodePage &ansi, QString &scratch)
{
    appendField(out, ansi.encode(fieldText(text, font, widthPx, scratch)));
}

} // namespace csv
