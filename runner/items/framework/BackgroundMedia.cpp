#include "runner/items/framework/BackgroundMedia.h"

#include "platform/AudioOutput.h"
#include "platform/DialogService.h"
#include "platform/PathHelper.h"
#include "runner/engine/FileHelpers.h"
#include "runner/engine/ItemForm.h"
#include "runner/engine/SessionState.h"
#include "runner/engine/Twips.h"
#include "runner/items/framework/EngineNames.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMediaPlayer>
#include <QPixmap>
#include <QSoundEffect>
#include <QUrl>

namespace runner::items {

namespace {

QString lastSound;
int clicks = 0;

QString backgroundMissingText(const QString &file)
{
    return u"The background file '" + platform::PathHelper::toNative(file) +
           u"' was requested but not found.  This item will be ignored.";
}

// The hidden player of the background sounds, made on first use; it plays
// on until its sound ends or the next background sound replaces it.
QMediaPlayer &backgroundPlayer()
{
    static QMediaPlayer *player = [] {
        auto *p = new QMediaPlayer(QCoreApplication::instance());
        platform::AudioOutput::attachTo(p);
        return p;
    }();
    return *player;
}

int screenWidthPixels()
{
    const SessionState &s = Session();
    return s.ScreenWidth > 0 ? qRound(s.ScreenWidth / Twips::perPixelX()) : 0;
}

int screenHeightPixels()
{
    const SessionState &s = Session();
    return s.ScreenHeight > 0 ? qRound(s.ScreenHeight / Twips::perPixelY()) : 0;
}

void enterExperimentFolder()
{
    SessionState &s = Session();
    s.FolderResult = MakeAndEnterFolder(s.Identity.ExperimentFolder, -1);
}

} // namespace

void BackgroundMedia::ShowBackgroundFile(const QString &file, qint16 left, qint16 &top, qint16 &width, qint16 &height)
{
    auto *form = dynamic_cast<ItemForm *>(Session().ActiveItemForm.data());
    const QString lower = file.toLower();
    if (lower.endsWith(QStringLiteral(".htm")) || lower.endsWith(QStringLiteral(".html"))) {
        if (width == 0)
            width = qint16(screenWidthPixels());
        if (height == 0)
            height = qint16(screenHeightPixels());
        // Twips of a large screen exceed 16 bits; they are passed whole.
        if (form)
            form->AddHtmlPane(qRound(left * Twips::perPixelX()), qRound(top * Twips::perPixelY()),
                              qRound(width * Twips::perPixelX()), qRound(height * Twips::perPixelY()), file);
        return;
    }
    if (file == u"none")
        return;
    QLabel *image = form ? form->Image1() : nullptr;
    QWidget *stage = form ? form->Picture1() : nullptr;

    // The picture is read completely before it is placed; a picture that
    // cannot be read is reported (when missing) or left out, never waited for.
    if (FileExists(file) == 0) {
        platform::MsgBox(backgroundMissingText(file), platform::Msg::OkOnly | platform::Msg::Information, QString());
        return;
    }
    QImageReader reader(platform::PathHelper::resolve(file));
    const QImage picture = reader.read();
    if (picture.isNull() || !image)
        return;

    bool stretch = false;
    QSize size = picture.size();
    if (height > 0) {
        stretch = true;
        size.setHeight(height);
    }
    if (width > 0) {
        stretch = true;
        size.setWidth(width);
    }
    image->setScaledContents(stretch);
    image->setPixmap(QPixmap::fromImage(picture));
    image->resize(size);

    if (top > 0 && left > 0) {
        image->move(left, top);
    } else if (stretch) {
        image->move(0, 0); // 1 twip
    } else if (stage) {
        const int screenH = screenHeightPixels() > 0 ? screenHeightPixels() : stage->height();
        const int screenW = screenWidthPixels() > 0 ? screenWidthPixels() : stage->width();
        const double y = (stage->height() - double(size.height()) / screenH * stage->height()) / 2.0;
        const double x = (stage->width() - double(size.width()) / screenW * stage->width()) / 2.0;
        image->move(qRound(x), qRound(y));
    }
    image->show();
    enterExperimentFolder();
}

void BackgroundMedia::PlayBackgroundSound(const QString &file)
{
    if (file.toLower() == u"none")
        return;
    if (FileExists(file) == 0) {
        platform::MsgBox(backgroundMissingText(file), platform::Msg::OkOnly | platform::Msg::Information, QString());
        return;
    }
    lastSound = file;
    QMediaPlayer &player = backgroundPlayer();
    player.setSource(QUrl::fromLocalFile(QFileInfo(platform::PathHelper::resolve(file)).absoluteFilePath()));
    player.play();
    enterExperimentFolder();
}

void BackgroundMedia::PlayClick(QString &sound)
{
    if (Session().Settings.MuteSounds || sound != u"CLICK")
        return;
    static QSoundEffect *effect = nullptr;
    if (!effect) {
        effect = platform::AudioOutput::soundEffect(
            QUrl::fromLocalFile(platform::PathHelper::programPath(QStringLiteral("\\utilities\\sounds\\click.wav"))),
            QCoreApplication::instance());
    }
    ++clicks;
    effect->play();
}

QString BackgroundMedia::LastBackgroundSound()
{
    return lastSound;
}

int BackgroundMedia::ClickCount()
{
    return clicks;
}

} // namespace runner::items
