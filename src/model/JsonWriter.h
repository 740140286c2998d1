#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QHash>
#include <QUuid>

#include <cstring>
#include <limits>

// A compact JSON writer appending straight into one byte buffer. The whole
// planning is rewritten on every edit, so this avoids building a document tree.
// A non-finite number or an invalid instant marks the writer as failed; the
// caller checks `failed()` once at the end.
class JsonWriter
{
public:
    explicit JsonWriter(qsizetype reserve = 0);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // A member name inside an object; the value call follows.
    void key(QLatin1StringView name);
    void key(const QString& name);

    void value(const QString& text);
    void value(bool flag);
    void value(int number);
    void value(double number);
    void value(const QUuid& id);
    void value(const QDateTime& instant);
    void base64(const QByteArray& data);
    void null();

    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    const QByteArray& bytes();
    QByteArray takeBytes();

private:
    void separate()
    {
        if (m_needComma)
            raw(',');
        m_needComma = true;
    }
    void fail(const QString& description);
    // Room for n more bytes at the end; commit() records what was used.
    char* room(qsizetype n)
    {
        if (m_capacity - m_size < n)
            grow(n);
        return m_data + m_size;
    }
    void grow(qsizetype n);
    void commit(char* end) { m_size = end - m_data; }
    void raw(const char* text, qsizetype n)
    {
        std::memcpy(room(n), text, size_t(n));
        m_size += n;
    }
    void raw(char c)
    {
        *room(1) = c;
        ++m_size;
    }
    // Trims the buffer to what was written.
    void finish();
    qint64 msecsSinceEpoch(const QDateTime& instant);
    // The UTC milliseconds of the day's local midnight; the lowest value when
    // the clocks skip it.
    qint64 localMidnight(const QDate& day);

    QByteArray m_out;
    // m_out's bytes and size, kept apart so that writing does not go through
    // QByteArray's detach checks.
    char* m_data = nullptr;
    qsizetype m_capacity = 0;
    qsizetype m_size = 0;
    QString m_error;
    bool m_needComma = false;
    // Local midnight of each calendar day met, by Julian day; converting local
    // times one by one costs a time-zone lookup each.
    QHash<qint64, qint64> m_localMidnights;
    // The day of the last instant written and its start when it lasts 24 hours.
    qint64 m_lastDay = std::numeric_limits<qint64>::min();
    qint64 m_lastDayStart = std::numeric_limits<qint64>::min();
};
