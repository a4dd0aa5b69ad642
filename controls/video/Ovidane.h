#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QVideoFrame;
class VideoSurface;

#if defined(OVIDANE_LIBRARY)
#define OVIDANE_EXPORT Q_DECL_EXPORT
#else
#define OVIDANE_EXPORT Q_DECL_IMPORT
#endif

// The video control: one player child (MediaPlayer1) that it hands one file
// at a time, sized by a display-size code and placed in its host window; a
// file name ending in "txt" is a playlist whose entries play one after the
// other. The control is invisible except while it plays.
class OVIDANE_EXPORT Ovidane : public QWidget
{
    Q_OBJECT

public:
    explicit Ovidane(QWidget *parent = nullptr);
    ~Ovidane() override;

    // ---- Properties (stored and persisted only) ----
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    qint16 VideoDelay() const { return m_videoDelay; }
    void SetVideoDelay(qint16 delay);
    // The host's stored description of the control: "Enabled" (default true)
    // and "VideoDelay" (default 0).
    void ReadProperties(const QVariantMap &bag);
    QVariantMap WriteProperties() const;

    // ---- Methods ----
    void Refresh() {}
    // Starts the video (the first call builds the playlist; every later call
    // starts its next entry). Omitted codes count as 0; the result is always
    // an empty variant.
    QVariant VideoFilePlay(const QString &VideoFileName, qint16 VideoDisplaySize = 0, qint16 VideoTop = 0,
                           qint16 VideoLeft = 0);
    void AboutBox();

    // ---- The player's error state, read when asked ----
    qint32 ErrorCode() const;
    QString ErrorDescription() const;
    QString ErrorCorrection() const;

    // A control in a form designer shows its picture and never plays.
    void setDesignMode(bool design);
    bool designMode() const { return m_designMode; }

    // ---- State, for hosts and tests ----
    QStringList entries() const { return m_entries; }
    int entryCount() const { return int(m_entries.size()); }
    int entryPosition() const { return m_entryPosition; }
    // The native size of the clip playing (empty until its first frame).
    QSize clipSize() const { return m_clipSize; }
    QMediaPlayer *player() const { return m_player; }

    // The player's display size for a code: the clip's own size (0 and the
    // codes without a meaning), the full screen (-1), one-half, one-fourth
    // and one-sixteenth of the screen (-2 to -4), double (1) and half (2)
    // size, or, from 10 on, that width in pixels with the clip's aspect.
    static QSize displaySize(qint16 code, QSize clip, QSize screen);
    // The control's place in a host of `host` size: 0 centres (the corner
    // when the video is larger), a positive value is that pixel, a negative
    // one keeps `current`.
    static QPoint placeInHost(QSize host, QSize video, qint16 top, qint16 left, QPoint current);

    // The host's services: the message box (default a QMessageBox) and how a
    // file name is found on disk (default unchanged, relative to the
    // current folder). Shared by every instance of the process.
    using MessageHandler = std::function<void(const QString &text)>;
    using PathResolver = std::function<QString(const QString &name)>;
    static void setMessageHandler(MessageHandler handler);
    static void setPathResolver(PathResolver resolver);

    static QString versionText();

signals:
    void VideoError();
    void VideoFinished(qint32 Result);
    // Declared so that hosts can bind them; the control never raises them.
    void Click();
    void DblClick();
    void KeyDown(qint16 &KeyCode, qint16 &Shift);
    void KeyPress(qint16 &KeyAscii);
    void KeyUp(qint16 &KeyCode, qint16 &Shift);
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);
    // A property was set through the interface (the host stores it again).
    void PropertyChanged(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool buildEntries(const QString &fileName);
    void startEntry();
    void frameArrived(const QVideoFrame &frame);
    void sizeAndShow();
    // Run mode hides the control until an entry starts; design mode shows its picture.
    void applyMode();
    void endOfStream();
    void playerError();
    void raiseError(qint32 code, const QString &description, const QString &correction);
    static void showMessage(const QString &text);

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    VideoSurface *m_video = nullptr;
    QLabel *m_image1 = nullptr;

    bool m_enabled = true;
    qint16 m_videoDelay = 0;
    bool m_designMode = false;

    QStringList m_entries;
    int m_entryPosition = 0;
    qint16 m_sizeCode = 0;
    qint16 m_topPixels = 0;
    qint16 m_leftPixels = 0;

    QSize m_clipSize;
    bool m_entrySized = false;
    bool m_entryFailed = false;
    bool m_resizingItself = false;
    QSize m_selfSize;
    // An error of the control's own (the playlist), reported in place of
    // the player's until the next entry starts.
    qint32 m_ownErrorCode = 0;
    QString m_ownErrorDescription;
    QString m_ownErrorCorrection;
};
