#pragma once

#include "runner/items/framework/ItemWindow.h"

#include <QByteArray>
#include <QTimer>

namespace runner::items {

// The custom item window: hands the item to the researcher's item program
// (item file, "customPath", program start), shows the runner's frame with
// its Continue button while the program runs and turns each Continue into
// "customContinue". The item program's answer ends the item, through
// ReceiveCustomResponses; a program that ends without answering ends the
// item with nothing stored, so that the session goes on.
class fCustom : public ItemWindow
{
    Q_OBJECT

public:
    enum PathError : qint16 { NoPathError = 0, ItemFileMissing = 1, ProgramMissing = 2 };

    fCustom();

    void Load() override;
    void Bar1_ButtonDown(const QString &button, const QString &index) override;

    // "customContinue" := "True".
    static void SignalContinue();

    // The custom item window on screen, or nullptr: answers are taken only
    // while one is loaded.
    static fCustom *loaded();
    // Stores an answer sent with this presentation's token and ends the
    // item; refuses (false) anything else.
    bool ReceiveCustomResponses(const QByteArray &token, const QByteArray &data);

    QString CustomFolder() const { return m_customFolder; }
    qint16 PathErrorKind() const { return m_pathErrorKind; }
    QString token() const { return m_token; }
    QTimer *Timer2() const { return m_timer2; }

protected:
    void KeyDown(int &keyCode, int shift) override;
    void FormUnload() override;

private:
    void Timer2_Timer();
    // The item program has ended; unless its answer arrives meanwhile, the
    // item ends without one.
    void ProgramEnded(int exitCode);

    QTimer *m_timer2;
    QTimer *m_programEnded;
    QString m_customFolder;
    QString m_token;
    qint16 m_pathErrorKind = NoPathError;
};

} // namespace runner::items
