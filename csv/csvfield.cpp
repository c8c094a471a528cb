#include "csv/csvfield.h"

#include "csv/csvtextwrap.h"
#include "platform/ansicodepage.h"

namespace csv {

void appendField(QByteArray &out, QByteArrayView text)
{
    // Written in place: at most two quotes, every byte twice and the separator.
    const qsizetype start = out.size();
    out.resize(start + 2 * text.size() + 3);
    char *const begin = out.data() + start;
    char *to = begin;
    bool needsQuotes = false;
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) < 32)
            continue; // line breaks (the final one too) and TABs go without replacement and need no quotes
        needsQuotes = needsQuotes || byte == kSeparator || byte == '"';
        *to++ = byte;
    }
    if (needsQuotes) {
        to = begin;
        *to++ = '"';
        for (const char byte : text) {
            if (static_cast<unsigned char>(byte) < 32)
                continue;
            if (byte == '"')
                *to++ = '"';
            *to++ = byte;
        }
        *to++ = '"';
    }
    *to++ = kSeparator;
    out.truncate(to - out.constData());
}

void appendBoxField(QByteArray &out, ReportFont font, double widthPx, QStringView text,
                    const AnsiCodePage &ansi, QString &scratch)
{
    appendField(out, ansi.encode(fieldText(text, font, widthPx, scratch)));
}

} // namespace csv
