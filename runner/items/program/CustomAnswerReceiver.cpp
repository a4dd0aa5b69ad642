#include "runner/items/program/CustomAnswerReceiver.h"

#include "runner/engine/SessionState.h"
#include "runner/items/framework/EngineNames.h"
#include "runner/items/program/fCustom.h"

#include <QLoggingCategory>

namespace runner::items {

Q_LOGGING_CATEGORY(lcAnswerReceiver, "sorvanta.answerreceiver")

CustomAnswerReceiver::CustomAnswerReceiver()
{
    m_server.setHandler([this](quint32 dwData, const QByteArray &key, const QByteArray &data) {
        return CopyDataWindowProc(dwData, key, data);
    });
}

void CustomAnswerReceiver::InstallCopyDataHook()
{
    if (Session().CopyDataHookActive == 0)
        return;
    if (!m_server.listen(QStringLiteral("Sorvanta_Main")))
        qCWarning(lcAnswerReceiver) << "custom items cannot answer:" << m_server.errorString();
}

void CustomAnswerReceiver::RemoveCopyDataHook()
{
    SessionState &s = Session();
    if (s.CopyDataHookActive == 0)
        return;
    s.CopyDataHookActive = 0;
    m_server.close();
}

bool CustomAnswerReceiver::CopyDataWindowProc(quint32 dwData, const QByteArray &key, const QByteArray &data)
{
    if (dwData != AnswerCode)
        return false;
    fCustom *window = fCustom::loaded();
    if (!window) {
        qCWarning(lcAnswerReceiver) << "an answer arrived while no custom item is on screen; it was refused";
        return false;
    }
    return window->ReceiveCustomResponses(key, data);
}

} // namespace runner::items
