#pragma once

#include <QWidget>

#include <cstdint>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QTimer;

namespace runner::shell {

// The runner's about box: the version over the box's picture, with a short
// chime. Left open for 30 seconds it shows a hidden picture and loops a
// tune; dismissing the picture shows the tune's credit and closes the box.
// A click, a key or the loss of the focus closes it earlier. Not modal.
class fAbout2 : public QWidget
{
    Q_OBJECT

public:
    explicit fAbout2(QWidget *parent = nullptr);
    ~fAbout2() override;

    // Sizes, fills and shows the box and starts the chime and the 30 seconds.
    void Load();
    // Halts the sound, hides the box and lets it go with the event loop.
    void Unload();
    bool isUnloaded() const { return m_unloaded; }

    QLabel *lblVersion() const { return m_version; }
    QLabel *Picture1() const { return m_picture; }
    int CreditShown() const { return m_creditShown; }
    QMediaPlayer *MediaPlayer1() const { return m_player; }
    static QString CreditText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void play(const QString &file, int playCount);
    void Timer1_Timer();
    void HidePicture();
    void PictureLostFocus();

    QLabel *m_version = nullptr;
    QLabel *m_picture = nullptr;
    QTimer *m_timer1 = nullptr;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    std::uint32_t m_loadTime = 0;
    int m_creditShown = 0;
    bool m_unloaded = false;
};

} // namespace runner::shell
