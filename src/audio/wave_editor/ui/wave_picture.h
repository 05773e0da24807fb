#pragma once
// A fixed-size picture that shows an image and reports presses, releases and keys with
// its own coordinates: the wave view and the overview of the waveform editor, and their time
// strips, whose labels stand over the picture. UI thread.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <vector>

namespace kvx {

class WavePicture : public QWidget
{
public:
    explicit WavePicture(QImage image, QWidget *parent = nullptr);

    QImage &image() { return m_image; }
    const QImage &image() const { return m_image; }
    // Shows the image as it now is.
    void refresh() { update(); }

    // Texts shown over the image, each from its left edge and on its baseline, on a box of
    // `face` that hides what the image draws beneath (the ticks of a time strip).
    struct Label
    {
        int x = 0;
        int baseline = 0;
        QString text;
    };
    void setLabels(std::vector<Label> labels, QColor face, QColor ink);
    const std::vector<Label> &labels() const { return m_labels; }
    // Where the box of each label in sight stands.
    std::vector<QRect> labelRects() const;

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
    QRect labelRect(const Label &label) const;

    QImage m_image;
    std::vector<Label> m_labels;
    QColor m_labelFace;
    QColor m_labelInk;
};

} // namespace kvx
