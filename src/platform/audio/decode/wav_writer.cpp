#include "platform/audio/decode/wav_writer.h"

#include <QFile>

#include <sndfile.h>

namespace kvx::audio {

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::open(const QString &path, int sampleRate, int channels, WavSampleFormat format)
{
    close();
    m_path = path;
    m_error.clear();
    m_frames = 0;
    m_failed = false;
    if (sampleRate <= 0 || channels <= 0) {
        m_error = QStringLiteral("invalid sample rate or channel count");
        return false;
    }

    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    int sub = SF_FORMAT_FLOAT;
    switch (format) {
    case WavSampleFormat::Pcm16: sub = SF_FORMAT_PCM_16; break;
    case WavSampleFormat::Pcm24: sub = SF_FORMAT_PCM_24; break;
    case WavSampleFormat::Pcm32: sub = SF_FORMAT_PCM_32; break;
    case WavSampleFormat::Float32: sub = SF_FORMAT_FLOAT; break;
    }
    info.format = SF_FORMAT_WAV | sub;

    const QByteArray native = QFile::encodeName(path);
    m_file = sf_open(native.constData(), SFM_WRITE, &info);
    if (!m_file) {
        m_error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return false;
    }
    // A plain RIFF file: no PEAK chunk, and PCM output clips instead of wrapping.
    sf_command(m_file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    if (sub != SF_FORMAT_FLOAT)
        sf_command(m_file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    m_rate = sampleRate;
    m_channels = channels;
    return true;
}

bool WavWriter::write(const float *interleaved, int64_t frames)
{
    if (!m_file || frames < 0)
        return false;
    if (frames == 0)
        return true;
    const sf_count_t done = sf_writef_float(m_file, interleaved, frames);
    m_frames += done;
    if (done != frames) {
        m_failed = true;
        m_error = QString::fromLocal8Bit(sf_strerror(m_file));
        return false;
    }
    return true;
}

bool WavWriter::close()
{
    if (!m_file)
        return !m_failed;
    // sf_close rewrites the RIFF and data sizes.
    const int rc = sf_close(m_file);
    m_file = nullptr;
    if (rc != 0) {
        m_failed = true;
        m_error = QString::fromLocal8Bit(sf_error_number(rc));
    }
    return !m_failed;
}

void WavWriter::discard()
{
    close();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

} // namespace kvx::audio
