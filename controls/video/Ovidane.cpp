#include "Ovidane.h"

#include "Playlist.h"
#include "VideoSurface.h"
#include "frmAbout.h"

#include <QAudioOutput>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

// At the design resolution of 15 twips per pixel.
constexpr int DesignPictureSide = 612 / 15;
constexpr int InitialWidth = 5172 / 15;
constexpr int InitialHeight = 3708 / 15;

// Errors of the control's own, numbered as the platform numbered them.
constexpr qint32 FileNotFound = 53;
constexpr qint32 SubscriptOutOfRange = 9;

Ovidane::MessageHandler &messageHandler()
{
    static Ovidane::MessageHandler handler;
    return handler;
}

Ovidane::PathResolver &pathResolver()
{
    static Ovidane::PathResolver resolver;
    return resolver;
}

QPixmap designPicture()
{
    QPixmap picture(DesignPictureSide, DesignPictureSide);
    picture.fill(QColor(0x20, 0x20, 0x20));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    const int s = DesignPictureSide;
    painter.drawPolygon(QPolygon({QPoint(s / 3, s / 4), QPoint(s / 3, 3 * s / 4), QPoint(3 * s / 4, s / 2)}));
    return picture;
}

QString correctionFor(QMediaPlayer::Error error)
{
    switch (error) {
    case QMediaPlayer::NoError:
        return {};
    case QMediaPlayer::ResourceError:
        return QStringLiteral("Make sure the file exists and can be read");
    case QMediaPlayer::FormatError:
        return QStringLiteral("Convert the file to a format for which a decoder is installed");
    case QMediaPlayer::NetworkError:
        return QStringLiteral("Check the network connection");
    case QMediaPlayer::AccessDeniedError:
        return QStringLiteral("Give the program permission to read the file");
    }
    return {};
}

} // namespace

Ovidane::Ovidane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ovidane"));
    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPixmap(designPicture());
    m_image1->setGeometry(0, 0, DesignPictureSide, DesignPictureSide);
    m_image1->hide();

    m_video = new VideoSurface(this);
    m_video->setObjectName(QStringLiteral("MediaPlayer1"));
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_video->videoSink());
    connect(m_video->videoSink(), &QVideoSink::videoFrameChanged, this, &Ovidane::frameArrived);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            endOfStream();
        else if (status == QMediaPlayer::InvalidMedia)
            playerError();
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { playerError(); });

    resize(InitialWidth, InitialHeight);
    m_video->setGeometry(rect());
    hide();
}

Ovidane::~Ovidane()
{
    // The player goes first so that no notification reaches a half-destroyed control.
    m_player->disconnect(this);
    m_player->stop();
    m_player->setVideoSink(nullptr);
    delete m_player;
}

void Ovidane::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void Ovidane::SetVideoDelay(qint16 delay)
{
    m_videoDelay = delay;
    emit PropertyChanged(QStringLiteral("VideoDelay"));
}

void Ovidane::ReadProperties(const QVariantMap &bag)
{
    m_enabled = bag.value(QStringLiteral("Enabled"), true).toBool();
    m_videoDelay = qint16(bag.value(QStringLiteral("VideoDelay"), 0).toInt());
}

QVariantMap Ovidane::WriteProperties() const
{
    return {{QStringLiteral("Enabled"), m_enabled}, {QStringLiteral("VideoDelay"), m_videoDelay}};
}

QVariant Ovidane::VideoFilePlay(const QString &VideoFileName, qint16 VideoDisplaySize, qint16 VideoTop,
                                qint16 VideoLeft)
{
    m_sizeCode = VideoDisplaySize;
    m_topPixels = VideoTop;
    m_leftPixels = VideoLeft;
    if (m_designMode)
        return {};
    if (VideoFileName.isEmpty()) {
        showMessage(QStringLiteral("A video was requested but no filename was specified"));
        return {};
    }
    if (m_entryPosition == 0 && !buildEntries(VideoFileName))
        return {};
    if (m_entryPosition >= m_entries.size()) {
        // Every entry has been started: the host hears of it instead of
        // waiting for a video that never comes.
        raiseError(SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                   QStringLiteral("Use a new control for another video"));
        return {};
    }
    ++m_entryPosition;
    startEntry();
    return {};
}

bool Ovidane::buildEntries(const QString &fileName)
{
    if (!fileName.right(3).compare(QLatin1String("txt"), Qt::CaseInsensitive)) {
        const PathResolver &resolve = pathResolver();
        QFile list(resolve ? resolve(fileName) : fileName);
        if (!list.open(QIODevice::ReadOnly)) {
            m_entries = {fileName};
            m_entryPosition = 1;
            raiseError(FileNotFound, QStringLiteral("File not found"),
                       QStringLiteral("Make sure the playlist exists and can be read"));
            return false;
        }
        m_entries = ovidane::Playlist::entries(list.readAll());
        if (m_entries.isEmpty()) {
            m_entries = {fileName};
            m_entryPosition = 1;
            raiseError(SubscriptOutOfRange, QStringLiteral("The playlist holds no video"),
                       QStringLiteral("Write one video file name on each line of the playlist"));
            m_entries.clear();
            return false;
        }
    } else {
        m_entries = {fileName};
    }
    return true;
}

void Ovidane::startEntry()
{
    m_entrySized = false;
    m_entryFailed = false;
    m_clipSize = {};
    m_ownErrorCode = 0;
    m_ownErrorDescription.clear();
    m_ownErrorCorrection.clear();
    const QString entry = m_entries.at(m_entryPosition - 1);
    const PathResolver &resolve = pathResolver();
    const QString path = resolve ? resolve(entry) : entry;
    m_video->move(0, 0);
    m_player->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    // The clip's own size is known with its first frame; the control is
    // sized, placed and shown then.
    m_player->play();
}

void Ovidane::frameArrived(const QVideoFrame &frame)
{
    if (m_entrySized || m_entryFailed || !frame.isValid() || frame.size().isEmpty())
        return;
    m_clipSize = frame.size();
    sizeAndShow();
}

QSize Ovidane::displaySize(qint16 code, QSize clip, QSize screen)
{
    auto ofScreen = [&](double share) {
        return QSize(qRound(screen.width() * share), qRound(screen.height() * share));
    };
    if (code >= 10) {
        const int height = clip.width() > 0 ? qRound(double(code) * clip.height() / clip.width()) : 0;
        return QSize(code, height);
    }
    switch (code) {
    case -1:
        return screen;
    case -2:
        return ofScreen(1.0 / 2);
    case -3:
        return ofScreen(1.0 / 4);
    case -4:
        return ofScreen(1.0 / 16);
    case 1:
        return clip * 2;
    case 2:
        return QSize(clip.width() / 2, clip.height() / 2);
    default:
        return clip;
    }
}

QPoint Ovidane::placeInHost(QSize host, QSize video, qint16 top, qint16 left, QPoint current)
{
    auto axis = [](int hostLength, int length, qint16 given, int now) {
        if (given > 0)
            return int(given);
        if (given < 0)
            return now;
        const int offset = (hostLength - length) / 2;
        return offset > 0 ? offset : 0; // 1 twip: the corner
    };
    return QPoint(axis(host.width(), video.width(), left, current.x()),
                  axis(host.height(), video.height(), top, current.y()));
}

void Ovidane::sizeAndShow()
{
    m_entrySized = true;
    QWidget *host = parentWidget();
    const QScreen *screen = host ? host->screen() : this->screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    const QSize video = displaySize(m_sizeCode, m_clipSize, screenSize);
    m_resizingItself = true;
    m_selfSize = video;
    m_video->setGeometry(0, 0, video.width(), video.height());
    resize(video);
    if (host)
        move(placeInHost(host->size(), video, m_topPixels, m_leftPixels, pos()));
    m_resizingItself = false;
    show();
    raise();
}

void Ovidane::endOfStream()
{
    if (m_entryFailed)
        return;
    if (m_entryPosition < m_entries.size()) {
        ++m_entryPosition;
        startEntry();
        return;
    }
    hide();
    emit VideoFinished(0);
}

void Ovidane::playerError()
{
    if (m_entryFailed)
        return;
    m_entryFailed = true;
    const QString entry = m_entryPosition > 0 ? m_entries.value(m_entryPosition - 1) : QString();
    showMessage(QStringLiteral("An error has occurred in attempting to load or play the requested video file ") +
                entry +
                QStringLiteral(". Check the video file name and also ensure that it is not corrupted. "
                               "Error Code: ") +
                QString::number(ErrorCode()) + QStringLiteral(". Description: ") + ErrorDescription() +
                QStringLiteral(". Correction: ") + ErrorCorrection());
    emit VideoError();
}

void Ovidane::raiseError(qint32 code, const QString &description, const QString &correction)
{
    m_player->stop();
    m_ownErrorCode = code;
    m_ownErrorDescription = description;
    m_ownErrorCorrection = correction;
    m_entryFailed = false;
    playerError();
}

qint32 Ovidane::ErrorCode() const
{
    return m_ownErrorCode ? m_ownErrorCode : qint32(m_player->error());
}

QString Ovidane::ErrorDescription() const
{
    if (m_ownErrorCode)
        return m_ownErrorDescription;
    QString text = m_player->errorString();
    if (text.isEmpty() && m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
        text = QStringLiteral("The file cannot be played");
    return text;
}

QString Ovidane::ErrorCorrection() const
{
    if (m_ownErrorCode)
        return m_ownErrorCorrection;
    if (m_player->error() == QMediaPlayer::NoError && m_player->mediaStatus() == QMediaPlayer::InvalidMedia)
        return correctionFor(QMediaPlayer::FormatError);
    return correctionFor(m_player->error());
}

void Ovidane::AboutBox()
{
    ovidane::frmAbout about(this);
    about.exec();
}

void Ovidane::setDesignMode(bool design)
{
    m_designMode = design;
    applyMode();
}

void Ovidane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A hidden control gets its own resize only when it is shown: that one
    // must not hide it again.
    if (m_resizingItself || (!m_designMode && event->size() == m_selfSize))
        return;
    applyMode();
}

void Ovidane::applyMode()
{
    if (m_designMode) {
        m_video->setEnabled(false);
        m_video->hide();
        m_image1->show();
        m_resizingItself = true;
        resize(m_image1->size());
        m_resizingItself = false;
        show();
    } else {
        m_video->setEnabled(true);
        m_video->show();
        m_image1->hide();
        hide();
    }
}

void Ovidane::setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void Ovidane::setPathResolver(PathResolver resolver)
{
    pathResolver() = std::move(resolver);
}

void Ovidane::showMessage(const QString &text)
{
    if (const MessageHandler &handler = messageHandler())
        handler(text);
    else
        QMessageBox::information(nullptr, QString(), text);
}

QString Ovidane::versionText()
{
    return QStringLiteral("%1.%2.%3").arg(OVIDANE_VERSION_MAJOR).arg(OVIDANE_VERSION_MINOR).arg(OVIDANE_VERSION_PATCH);
}
