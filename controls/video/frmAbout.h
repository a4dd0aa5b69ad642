#pragma once

#include <QDialog>

namespace ovidane {

// The video control's about box: title, description and the control's own
// version, closed by OK.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
};

} // namespace ovidane
