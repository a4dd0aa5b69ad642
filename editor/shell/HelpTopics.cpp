#include "editor/shell/HelpTopics.h"

#include "platform/ProcessLauncher.h"

#include <QDir>
#include <QRegularExpression>

namespace editor {

void HelpTopics::FillHelpTopics()
{
    auto &que = m_table[2];
    const QStringList questionnaire = {
        QStringLiteral("queposition.htm"),   QStringLiteral("quename.htm"),      QStringLiteral("queitemtype.htm"),
        QStringLiteral("quewording.htm"),    QStringLiteral("quefilename.htm"),  QStringLiteral("quebackground.htm"),
        QStringLiteral("quebacksound.htm"),  QStringLiteral("quebackvideo.htm"), QString(),
        QStringLiteral("queparameters.htm"), QStringLiteral("querwg.htm"),       QStringLiteral("querbg.htm"),
        QStringLiteral("queomit.htm"),       QStringLiteral("quewritedata.htm"), QStringLiteral("quewritert.htm"),
        QStringLiteral("quewritetext.htm")};
    for (int i = 0; i < questionnaire.size(); ++i)
        que[2 + i] = questionnaire.at(i); // columns 2 to 17; BackDoc (10) has no page
    for (int column = 18; column <= 29; ++column)
        que[column] = QStringLiteral("quelabels.htm");
    for (int column = 30; column <= 41; ++column)
        que[column] = QStringLiteral("quetextlabels.htm");
    for (int column = 42; column <= 53; ++column)
        que[column] = QStringLiteral("queskipto.htm");
    que[54] = QStringLiteral("quegoback.htm");

    const QStringList experiment = {
        QStringLiteral("expcondition.htm"),  QStringLiteral("expposition.htm"),  QStringLiteral("expfile.htm"),
        QStringLiteral("expbackground.htm"), QStringLiteral("expbacksound.htm"), QStringLiteral("expbackvideo.htm"),
        QStringLiteral("expparameters.htm"), QStringLiteral("exprwg.htm"),       QStringLiteral("exprbg.htm")};
    for (int i = 0; i < experiment.size(); ++i)
        m_table[3][2 + i] = experiment.at(i);
}

QString HelpTopics::HelpTopicTable(int kind, int column) const
{
    if (kind < 0 || kind >= KindCount || column < 0 || column >= ColumnCount)
        return {};
    return m_table[kind][column];
}

QString HelpTopics::helpFolder(const QString &editorFolder)
{
    QString folder = QDir::fromNativeSeparators(editorFolder);
    folder.remove(QRegularExpression(QStringLiteral("/experiment editor"), QRegularExpression::CaseInsensitiveOption));
    return folder + QStringLiteral("/help/html/");
}

void HelpTopics::ShowHelp(const QString &editorFolder, const QString &page)
{
    platform::ProcessLauncher::instance().openWithDesktop(helpFolder(editorFolder) + page);
}

} // namespace editor
