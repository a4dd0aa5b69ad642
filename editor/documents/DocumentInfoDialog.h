#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace editor {

class frmDocument;

// The info dialog of a document (frmExpInfo for an experiment, frmQuesInfo
// for a questionnaire): the title and comments of the working copy's first
// info row, stored when the dialog closes, and the layout version.
class DocumentInfoDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DocumentInfoDialog(frmDocument &document, QWidget *parent = nullptr);

    void done(int result) override;

private:
    frmDocument &m_document;
    QString m_table;
    qint64 m_id = 0;
    bool m_loaded = false;
    QLineEdit *m_name;
    QPlainTextEdit *m_comments;
    QLabel *m_version;
};

} // namespace editor
