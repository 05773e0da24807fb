#pragma once
// The splash window frmSplash shown while the program starts: picture, version label
// and the start-up status. The busy cursor goes when it is unloaded. UI thread only.
#include <QWidget>

class QLabel;

namespace kvx {

class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget *parent = nullptr);
    ~SplashWindow() override;

    // Starts drawing the splash picture on a worker, so that it is ready when the splash
    // is made; without it the splash draws its own. Call once the application exists.
    static void preparePicture();
    // Waits for a picture no splash took (the worker draws with the application's fonts, so
    // it must end before the application does).
    static void discardPreparedPicture();

    // Form load: shown, first status. The start-up makes the cursor busy once its first
    // timer runs (the theme's busy cursor is slow to read).
    void loadAndShow();
    // Form unload: hidden, cursor back to normal. Safe to call more than once.
    void unload();

    void setStatus(const QString &text);
    // The program's one mouse pointer state: busy or normal (not a stack).
    static void setBusyCursor(bool busy);
    static bool busyCursor();
    QString status() const;
    QString version() const;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_version = nullptr; // Label2
    QLabel *m_status = nullptr;
};

} // namespace kvx
