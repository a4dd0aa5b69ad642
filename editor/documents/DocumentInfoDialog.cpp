#include "editor/documents/DocumentInfoDialog.h"

#include "docfiles/DocumentSchema.h"
#include "editor/documents/DocumentGridModel.h"
#include "editor/documents/EditorFont.h"
#include "editor/documents/frmDocument.h"
#include "editor/shell/EditorContext.h"
#include "platform/DialogService.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

DocumentInfoDialog::DocumentInfoDialog(frmDocument &document, QWidget *parent)
    : QDialog(parent ? parent : &document), m_document(document), m_name(new QLineEdit(this)),
      m_comments(new QPlainTextEdit(this)), m_version(new QLabel(this))
{
    const bool experiment = !document.isQuestionnaire();
    setObjectName(experiment ? QStringLiteral("frmExpInfo") : QStringLiteral("frmQuesInfo"));
    const QString prefix =
        experiment ? QStringLiteral("Experiment Info -- ") : QStringLiteral("Questionnaire Info -- ");
    const QString helpPage =
        experiment ? QStringLiteral("expoverviewwindow.htm") : QStringLiteral("queoverviewwindow.htm");

    QFont verdana(QStringLiteral("Verdana"));
    auto *layout = new QVBoxLayout(this);
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("bHelp"));
    connect(help, &QPushButton::clicked, this, [this, helpPage]() { m_document.context().ShowHelp(helpPage); });
    auto *titleLabel =
        new QLabel(experiment ? QStringLiteral("Experiment Title:") : QStringLiteral("Questionnaire Title:"), this);
    auto *commentsLabel = new QLabel(QStringLiteral("Comments:"), this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_comments->setObjectName(QStringLiteral("txtComments"));
    m_comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_version->setObjectName(QStringLiteral("Label1"));
    for (QWidget *widget :
         {static_cast<QWidget *>(titleLabel), static_cast<QWidget *>(commentsLabel), static_cast<QWidget *>(m_name),
          static_cast<QWidget *>(m_comments), static_cast<QWidget *>(m_version)})
        widget->setFont(verdana);
    layout->addWidget(help, 0, Qt::AlignRight);
    layout->addWidget(titleLabel);
    layout->addWidget(m_name);
    layout->addWidget(commentsLabel);
    layout->addWidget(m_comments, 1);
    layout->addWidget(m_version);

    QString title;
    const QString caption = document.record().Caption;
    setWindowTitle(prefix + (EditorFont::captionTitle(caption, title) ? title : caption));
    setWindowIcon(document.windowIcon());

    try {
        platform::Database &db = document.gridModel().database();
        m_table = db.tableName(docfiles::DocumentSchema::infoTableName(document.record().Kind));
        platform::Recordset info = db.openTable(m_table);
        info.moveFirst();
        if (!info.eof()) {
            m_id = info.value(QStringLiteral("ID")).toLongLong();
            m_name->setText(info.value(QStringLiteral("Name")).toString());
            m_comments->setPlainText(info.value(QStringLiteral("Comments")).toString());
            m_version->setText(
                QStringLiteral("Sorvanta Experiment Editor, Version ") +
                DocumentGridModel::cellText(platform::FieldType::Single, info.value(QStringLiteral("Version"))));
            m_loaded = true;
        }
    } catch (const platform::DatabaseError &) {
        // A copy without its info row shows empty boxes and stores nothing.
    }
    resize(420, 300);
}

void DocumentInfoDialog::done(int result)
{
    if (m_loaded) {
        try {
            m_document.gridModel().database().updateRow(
                m_table, m_id,
                {{QStringLiteral("Name"), m_name->text()}, {QStringLiteral("Comments"), m_comments->toPlainText()}});
        } catch (const platform::DatabaseError &error) {
            platform::MsgBox(QString::number(error.number()) + QStringLiteral(" ") + error.description(),
                             platform::Msg::OkOnly | platform::Msg::Critical);
        }
    }
    QDialog::done(result);
}

} // namespace editor
