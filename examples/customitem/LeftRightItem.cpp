// An example custom item program. The runner starts it for a questionnaire
// item of type "Custom" whose file names it (for example "leftright.exe",
// with (v2) for two answers); it shows the item's wording and two buttons,
// and each press answers "left" or "right" with its response time in
// milliseconds, one answer column per press. After the item's number of
// answers it sends them back and ends. The runner's Continue ends the item
// early with the answers given so far.
//
// Options (the item's command-line parameters):
//   --press left|right   press that button without a participant (repeatable),
//                        for demonstrations and unattended runs.
//
// It writes a line to its output when its window is up, one before it sends
// the answer and one after the runner has taken it: "shown <ms>",
// "wrapup <ms>" and "returned <ms> <taken>", in the runner's clock.
#include "controls/customitem/SVC.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class LeftRightItem : public QWidget
{
public:
    LeftRightItem()
    {
        setObjectName(QStringLiteral("LeftRightItem"));
        auto *layout = new QVBoxLayout(this);
        m_wording = new QLabel(this);
        m_wording->setObjectName(QStringLiteral("Wording"));
        m_wording->setTextFormat(Qt::PlainText);
        m_wording->setWordWrap(true);
        m_wording->setAlignment(Qt::AlignCenter);
        layout->addWidget(m_wording, 1);
        auto *buttons = new QHBoxLayout;
        for (const QString &side : {QStringLiteral("left"), QStringLiteral("right")}) {
            auto *button = new QPushButton(side == u"left" ? tr("Left") : tr("Right"), this);
            button->setObjectName(side);
            connect(button, &QPushButton::clicked, this, [this, side] { answer(side); });
            buttons->addWidget(button);
        }
        layout->addLayout(buttons);
        m_control = new Vornik::SVC(this);
        layout->addWidget(m_control, 0, Qt::AlignRight);
        connect(m_control, &Vornik::SVC::ContinueClicked, this, &LeftRightItem::finish);
    }

    bool start()
    {
        if (!m_control->GetCurrentQuestion())
            return false;
        m_wording->setText(m_control->Wording());
        m_wording->setFont(m_control->QuesFont());
        show();
        m_shownAt = m_control->TimeNow();
        std::printf("shown %d\n", m_shownAt);
        std::fflush(stdout);
        return true;
    }

    void answer(const QString &side)
    {
        if (m_done)
            return;
        const qint32 responseTime = m_control->TimeNow() - m_shownAt;
        ++m_answers;
        m_control->setResponse(m_answers, side);
        m_control->setRT(m_answers, QString::number(responseTime));
        if (m_answers >= m_control->Variables())
            finish();
    }

    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        std::printf("wrapup %d\n", m_control->TimeNow());
        std::fflush(stdout);
        const bool taken = m_control->WrapUp();
        std::printf("returned %d %s\n", m_control->TimeNow(), taken ? "taken" : "refused");
        std::fflush(stdout);
        QCoreApplication::exit(taken ? 0 : 2);
    }

    QPushButton *button(const QString &side) const { return findChild<QPushButton *>(side); }

private:
    QLabel *m_wording;
    Vornik::SVC *m_control;
    qint32 m_shownAt = 0;
    int m_answers = 0;
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    LeftRightItem item;
    if (!item.start())
        return 1;
    QStringList presses;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); ++i)
        if (arguments.at(i) == u"--press")
            presses.append(arguments.at(++i));
    int delay = 0;
    for (const QString &side : std::as_const(presses))
        if (QPushButton *button = item.button(side))
            QTimer::singleShot(delay += 20, button, &QPushButton::click);
    return app.exec();
}
