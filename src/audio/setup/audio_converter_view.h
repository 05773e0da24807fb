#pragma once
// What the converter needs of its progress window, so the conversion logic stays free of
// widgets and runs without a window in tests and for the media manager. UI thread only.
#include <QString>

#include <cstdint>

namespace kvx {

class AudioConverterView
{
public:
    virtual ~AudioConverterView() = default;

    // Shows the window without making it modal.
    virtual void showModeless() = 0;
    // Keeps the window in front while a conversion runs.
    virtual void giveFocus() = 0;
    virtual void setStatus(const QString &line1, const QString &line2) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    // Byte counts, which may pass the range of an int on long files.
    virtual void setProgressMaximum(int64_t maximum) = 0;
    virtual void setProgressValue(int64_t value) = 0;
};

} // namespace kvx
