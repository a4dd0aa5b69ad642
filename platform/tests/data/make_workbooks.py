#!/usr/bin/python3
"""Writes the Excel workbooks that tst_excelworkbook reads (needs python3-xlwt).

Run it in this folder after changing it; the workbooks are kept beside it.
"""
import datetime
import os

import xlwt

here = os.path.dirname(os.path.abspath(__file__))
date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
shaded = xlwt.easyxf("pattern: pattern solid, fore_colour yellow")

# The table sheet is not the first one and its name differs in letter case.
book = xlwt.Workbook(encoding="utf-8")
notes = book.add_sheet("Notes")
notes.write(0, 0, "not the table")
table = book.add_sheet("TABLE1")
for column, name in enumerate(["Name", "Count", "Ratio", None, "Note"]):
    if name is not None:
        table.write(0, column, name)
table.write(1, 0, "Caf\u00e9 one")
table.write(1, 1, 7)
table.write(1, 2, 2.5)
table.write(1, 3, "under no name")
table.write(1, 4, datetime.date(2024, 3, 1), date_style)
# A row with formatting only is no record.
table.write(2, 1, None, shaded)
table.write(3, 0, "two")
table.write(3, 1, -3)
table.write(3, 2, 1e20)
# A formatted but empty cell far to the right is no field.
table.write(3, 9, None, shaded)
book.save(os.path.join(here, "table.xls"))

# Without a sheet named table1 the first sheet is the table.
book = xlwt.Workbook(encoding="utf-8")
first = book.add_sheet("Sheet A")
first.write(0, 0, "File")
first.write(1, 0, "first.que")
second = book.add_sheet("Other")
second.write(0, 0, "File")
second.write(1, 0, "second.que")
book.save(os.path.join(here, "first-sheet.xls"))

# A worksheet with nothing in it.
book = xlwt.Workbook(encoding="utf-8")
book.add_sheet("table1")
book.save(os.path.join(here, "empty-sheet.xls"))
