#include "platform/Spreadsheet.h"

#include <QFile>

namespace platform {

namespace {

std::function<std::unique_ptr<Spreadsheet>()> &factory()
{
    static std::function<std::unique_ptr<Spreadsheet>()> f;
    return f;
}

} // namespace

std::unique_ptr<Spreadsheet> createCalcSpreadsheet();

std::unique_ptr<Spreadsheet> Spreadsheet::create()
{
    return factory() ? factory()() : createCalcSpreadsheet();
}

void Spreadsheet::setFactory(std::function<std::unique_ptr<Spreadsheet>()> f)
{
    factory() = std::move(f);
}

} // namespace platform
