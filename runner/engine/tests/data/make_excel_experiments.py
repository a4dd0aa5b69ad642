#!/usr/bin/python3
"""Writes the experiment workbook that tst_excelexperiment reads (needs python3-xlwt).

Run it in this folder after changing it; the workbook is kept beside it.
"""
import os

import xlwt

here = os.path.dirname(os.path.abspath(__file__))
fields = ["ID", "Position", "Condition", "File", "BackImage", "BackSound", "BackVideo",
          "Parameters", "WGR", "BGR"]
# In sheet order, which is neither File nor Position order. Conditions and
# positions are typed as numbers or as text, as researchers type them.
rows = [
    [1, 2, "1", "q1.que", "none", "none", "none", "none", 0, 0],
    [2, 1, "1", "Intro_<subject>.JPG", "back.bmp(l10,t20)", "none", "none", "(d1.5)", 0, "0"],
    [3, 1, "B ", "Q2.que(x)", "none", "none", "none", "none", 0, 0],
    [4, "10", 1, "end.jpg", "none", "none", "none", "none", 2, 0],
    [5, 9, "1", "thanks.jpg", "none", "Tone.WAV", "none", "none", 2, 0],
    [6, 2, " b", "Q1.QUE", "none", "none", "none", "none", 0, 0],
    [7, 1, "3", "q1.que", "none", None, "none", "none", 0, 0],
]

book = xlwt.Workbook(encoding="utf-8")
book.add_sheet("About").write(0, 0, "An experiment kept as a workbook; the rows are on the sheet Table1.")
sheet = book.add_sheet("Table1")
for column, name in enumerate(fields):
    sheet.write(0, column, name)
for r, row in enumerate(rows, start=1):
    for column, value in enumerate(row):
        if value is not None:
            sheet.write(r, column, value)
book.save(os.path.join(here, "study.xls"))
