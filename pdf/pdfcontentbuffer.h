#pragma once

#include "pdf/pdfsyntax.h"

#include <QtGlobal>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// A page's content stream as it is written. A page has thousands of small pieces: room is
// made once for a group of them (makeRoom), and each piece is then copied in without a check
// of its own.
class PdfContentBuffer
{
public:
    // Room for this many more bytes, kept until they are written.
    void makeRoom(std::size_t bytes)
    {
        if (m_text.size() - m_used < bytes)
            m_text.resize(std::max(2 * m_text.size(), m_used + bytes));
    }

    void put(char c) { m_text[m_used++] = c; }
    void put(std::string_view text)
    {
        std::memcpy(m_text.data() + m_used, text.data(), text.size());
        m_used += text.size();
    }
    // At most pdfsyntax::kNumberRoom bytes.
    void putNumber(double value) { m_used = std::size_t(pdfsyntax::writeNumber(at(), value) - m_text.data()); }
    // At most kIntegerRoom bytes.
    void putInteger(int value) { m_used = std::size_t(std::to_chars(at(), at() + kIntegerRoom, value).ptr - m_text.data()); }
    // At most pdfsyntax::literalStringRoom(size) bytes.
    void putLiteralString(const char *bytes, qsizetype size)
    {
        m_used = std::size_t(pdfsyntax::writeLiteralString(at(), bytes, size) - m_text.data());
    }

    // What was written; the buffer is empty afterwards.
    std::string take()
    {
        m_text.resize(m_used);
        m_used = 0;
        return std::move(m_text);
    }

    static constexpr std::size_t kIntegerRoom = 11;

private:
    char *at() { return m_text.data() + m_used; }

    std::string m_text; // its size is the room made; the bytes written are the first m_used
    std::size_t m_used = 0;
};
