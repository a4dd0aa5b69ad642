#include "runner/items/framework/testing/ScriptedItemWindowFactory.h"

namespace runner::items {

const QStringList &ScriptedItemWindowFactory::AllWindowNames()
{
    static const QStringList names = {
        QStringLiteral("fScale"),          QStringLiteral("fMultResp"),    QStringLiteral("fRank"),
        QStringLiteral("fThoughtListing"), QStringLiteral("fThoughtRate"), QStringLiteral("fFillBlank"),
        QStringLiteral("fEssay"),          QStringLiteral("fHtml"),        QStringLiteral("fImage"),
        QStringLiteral("fSound"),          QStringLiteral("fMovie"),       QStringLiteral("fDocument"),
        QStringLiteral("fExecutable"),     QStringLiteral("fInstruction"), QStringLiteral("fVoiceResponse"),
        QStringLiteral("fCustom"),         QStringLiteral("fOnLine"),
    };
    return names;
}

ScriptedItemWindowFactory::ScriptedItemWindowFactory(const QStringList &only)
{
    for (const QString &name : only)
        registerWindow(name, [this, name]() -> ItemForm * {
            auto *window = new ScriptedItemWindow(name, *this);
            m_created.append(window);
            return window;
        });
}

ScriptedItemWindowFactory::~ScriptedItemWindowFactory()
{
    for (const QPointer<ScriptedItemWindow> &window : std::as_const(m_created))
        delete window.data();
}

QStringList ScriptedItemWindowFactory::loadedNames() const
{
    QStringList names;
    for (const LoadRecord &load : loads)
        names.append(load.name);
    return names;
}

ScriptedItemWindow::Reply ScriptedItemWindowFactory::replyFor(const QString &name) const
{
    return replies.value(name.toLower(), defaultReply);
}

} // namespace runner::items
