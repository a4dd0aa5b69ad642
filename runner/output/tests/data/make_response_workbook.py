#!/usr/bin/python3
"""Makes response workbooks in LibreOffice Calc for the tests that run a real Calc.

    make_response_workbook.py SPEC

SPEC is JSON: {"/path/responses.xls": [["Sheet name", {"A1": cell, ...}], ...], ...}.
A cell is a number, a text, a formula (a text beginning with "=", in the
English function names and ";" separators of Calc's API), or a pair
[number or formula, number format code]. Each workbook is saved in the
Excel 97 format by a headless Calc with a profile of its own.
"""
import json
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.lang import Locale


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def fill(doc, cell, content):
    code = None
    if isinstance(content, list):
        content, code = content
    if isinstance(content, str) and content.startswith("="):
        cell.setFormula(content)
    elif isinstance(content, (int, float)):
        cell.setValue(content)
    else:
        cell.setString(content)
    if code is not None:
        us = Locale("en", "US", "")
        formats = doc.NumberFormats
        key = formats.queryKey(code, us, False)
        if key == -1:
            key = formats.addNew(code, us)
        cell.NumberFormat = key


def main():
    spec = json.loads(sys.argv[1])
    with tempfile.TemporaryDirectory() as profile:
        pipe = "make_response_workbook_%d" % id(profile)
        office = subprocess.Popen(
            ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile), "--headless",
             "--invisible", "--norestore", "--nologo", "--nodefault",
             "--accept=pipe,name=%s;urp;" % pipe],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        for _ in range(600):
            try:
                context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except Exception:
                if office.poll() is not None:
                    break
                time.sleep(0.1)
        if context is None:
            sys.exit("LibreOffice Calc did not start")
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        try:
            for path, sheets in spec.items():
                doc = desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                   (prop("Hidden", True),))
                for index, (name, cells) in enumerate(sheets):
                    if index >= doc.Sheets.Count:
                        doc.Sheets.insertNewByName(name, index)
                    sheet = doc.Sheets.getByIndex(index)
                    sheet.Name = name
                    for address, content in cells.items():
                        fill(doc, sheet.getCellRangeByName(address), content)
                while doc.Sheets.Count > len(sheets):
                    doc.Sheets.removeByName(doc.Sheets.getByIndex(len(sheets)).Name)
                doc.calculateAll()
                doc.storeToURL(uno.systemPathToFileUrl(path), (prop("FilterName", "MS Excel 97"),))
                doc.close(True)
        finally:
            try:
                desktop.terminate()
            except Exception:
                pass
            office.wait(timeout=30)


main()
