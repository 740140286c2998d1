#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QHash>
#include <QUuid>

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
    void separate();
    void fail(const QString& description);
    // Room for n more bytes at the end; commit() records what was used.
    char* room(qsizetype n);
    void commit(char* end) { m_size = end - m_out.constData(); }
    void raw(const char* text, qsizetype n);
    void raw(char c);
    qint64 msecsSinceEpoch(const QDateTime& instant);

    QByteArray m_out;
    qsizetype m_size = 0;
    QString m_error;
    bool m_needComma = false;
    // Local midnight of each calendar day met, in UTC milliseconds; converting
    // local times one by one costs a time-zone lookup each.
    QHash<qint64, qint64> m_localMidnights;
};
