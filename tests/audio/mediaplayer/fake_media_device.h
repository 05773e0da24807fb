/*
 * Keeps a file name, open and playing flags and a position in place of real audio. open() asks
 * problemWith() whether the path is in the length table, and play() takes effect only while a file
 * is open. Time never passes by itself: the position changes only through open(), play(), rewind()
 * or a test that writes m_pos.
 */
#pragma once
// A media device without sound: files are "opened" from a table of lengths, the position
// is set by the test, and every command is logged.
#include "audio/mediaplayer/media_device.h"

#include <QMap>
#include <QStringList>

namespace kvx::test {

class FakeMediaDevice final : public MediaDevice
{
public:
    // Keeps log and lengths by reference, so both must outlive the device, and lengths added later
    // count at once.
    FakeMediaDevice(QString name, QStringList &log, const QMap<QString, double> &lengths)
        : m_name(std::move(name))
        , m_log(log)
        , m_lengths(lengths)
    {
    }

    QString problemWith(const QString &path) const override
    {
        return m_lengths.contains(path) ? QString()
                                        : QStringLiteral("The file does not exist: ") + path;
    }
    bool open(const QString &path) override
    {
        // A failed open still stores the name; m_open stays false, so length() gives 0.
        m_file = path;
        m_log << m_name + QStringLiteral(" open ") + path;
        m_error = problemWith(path);
        m_open = m_error.isEmpty();
        m_pos = 0;
        return m_open;
    }
    void close() override
    {
        if (m_open)
            m_log << m_name + QStringLiteral(" close");
        m_open = m_playing = false;
        m_file.clear();
    }
    QString fileName() const override { return m_file; }
    QString lastError() const override { return m_error; }
    bool isOpen() const override { return m_open; }
    void play(double fromMs) override
    {
        // A negative fromMs plays on from the current position.
        if (fromMs >= 0)
            m_pos = fromMs;
        m_playing = m_open;
        m_log << m_name + QStringLiteral(" play");
    }
    void stop() override { m_playing = false; }
    void rewind() override
    {
        m_playing = false;
        m_pos = 0;
    }
    double position() const override { return m_pos; }
    double length() const override { return m_open ? m_lengths.value(m_file) : 0.0; }
    bool atEnd() const override { return m_ended; }

    bool playing() const { return m_playing; }
    double m_pos = 0;
    // Stays as the test set it; neither open() nor rewind() clears it.
    bool m_ended = false;

private:
    QString m_name;
    QStringList &m_log;
    const QMap<QString, double> &m_lengths;
    QString m_file;
    QString m_error;
    bool m_open = false;
    bool m_playing = false;
};

} // namespace kvx::test
