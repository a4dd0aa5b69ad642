#pragma once

// Takes a fuzz input apart into the values a target needs: numbers from its
// front, texts separated by a NUL byte. An exhausted input gives zeros and
// empty texts, so that every input is a valid case.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_data(reinterpret_cast<const char *>(data)), m_size(qsizetype(size))
    {
    }

    bool atEnd() const { return m_pos >= m_size; }

    std::uint8_t byte() { return atEnd() ? 0 : std::uint8_t(m_data[m_pos++]); }

    template <typename Number> Number number()
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(Number); ++i)
            bits |= std::uint64_t(byte()) << (8 * i);
        Number value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The bytes up to the next NUL (which is passed over).
    QByteArray bytes()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_size && m_data[m_pos] != '\0')
            ++m_pos;
        const QByteArray piece(m_data + start, m_pos - start);
        if (m_pos < m_size)
            ++m_pos;
        return piece;
    }
    QString latin1() { return QString::fromLatin1(bytes()); }

    QByteArray rest()
    {
        const QByteArray piece(m_data + m_pos, m_size - m_pos);
        m_pos = m_size;
        return piece;
    }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};
