#pragma once
// A fixed-size picture that shows an image and reports presses, releases and keys with
// its own coordinates: the wave view and the overview of the waveform editor. UI thread.
#include <QImage>
#include <QWidget>

#include <functional>

namespace kvx {

class WavePicture : public QWidget
{
public:
    explicit WavePicture(QImage image, QWidget *parent = nullptr);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    // Shows the image as it now is.
    void refresh() { update(); }

    std::function<void(Qt::MouseButton, double x)> pressed;
    std::function<void(Qt::MouseButton, QPoint global)> released;
    std::function<void(int key)> keyPressed;

    QSize sizeHint() const override { return m_image.size(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QImage m_image;
};

} // namespace kvx
