#!/usr/bin/env python3
# Writes the crafted workbooks of the reader's limits (run from this folder): each name.xlsx is
# small on disk but would take a great deal of memory or time if read without limits. Beside it,
# name.reason holds part of the refusal it must give, or "read" when it must open.
import struct
import zipfile

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PKG = 'http://schemas.openxmlformats.org/package/2006/relationships'
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
SHEET_PART = 'xl/worksheets/sheet1.xml'


def escape(text):
    return text.replace('&', '&amp;').replace('"', '&quot;').replace('<', '&lt;')


def book(sheet_names, sheet, extra_parts=None, names=''):
    """A package whose sheets all point at the one sheet part."""
    sheets = ''.join(f'<sheet name="{escape(n)}" sheetId="{i + 1}" r:id="rId1"/>' for i, n in enumerate(sheet_names))
    parts = {
        '[Content_Types].xml': HEAD + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/></Types>',
        '_rels/.rels': HEAD + f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}/officeDocument" '
        'Target="xl/workbook.xml"/></Relationships>',
        'xl/workbook.xml': HEAD + f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>{sheets}</sheets>{names}</workbook>',
        'xl/_rels/workbook.xml.rels': HEAD + f'<Relationships xmlns="{PKG}">'
        f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/></Relationships>',
        SHEET_PART: HEAD + f'<worksheet xmlns="{MAIN}">{sheet}</worksheet>',
    }
    parts.update(extra_parts or {})
    return parts


def write(name, parts, reason):
    with zipfile.ZipFile(name + '.xlsx', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for part, text in parts.items():
            # a fixed time, so that writing the files again gives the same bytes
            z.writestr(zipfile.ZipInfo(part, (2024, 1, 1, 0, 0, 0)), text, zipfile.ZIP_DEFLATED)
    with open(name + '.reason', 'w', encoding='utf-8') as f:
        f.write(reason + '\n')


ALL_COLUMNS = '<col min="1" max="16384" width="3" customWidth="1" hidden="1"/>'
TOO_MANY_MARKUP = 'の要素と属性が多すぎます'

# One element hiding every column, ten thousand times; the last element's width wins.
write('repeated_hidden_columns', book(['Sheet1'], '<cols>' + ALL_COLUMNS * 10000
                                      + '<col min="5" max="6" width="9" customWidth="1"/></cols><sheetData/>'), 'read')
# Empty elements beyond what one part may hold, in a sheet, the workbook and the shared strings.
write('many_empty_elements', book(['Sheet1'], '<sheetData/>' + '<x/>' * 2100000), SHEET_PART + ' ' + TOO_MANY_MARKUP)
write('many_hidden_rows', book(['Sheet1'], '<sheetData>' + '<row r="1" hidden="1"/>' * 700000 + '</sheetData>'),
      SHEET_PART + ' ' + TOO_MANY_MARKUP)
write('many_elements_in_workbook', book(['Sheet1'], '<sheetData/>', names='<definedNames>' + '<x/>' * 2100000
                                        + '</definedNames>'), 'xl/workbook.xml ' + TOO_MANY_MARKUP)
write('many_elements_in_strings', book(['Sheet1'], '<sheetData/>', {
    'xl/sharedStrings.xml': HEAD + f'<sst xmlns="{MAIN}">' + '<x/>' * 2100000 + '</sst>'}),
      'xl/sharedStrings.xml ' + TOO_MANY_MARKUP)
# Element names that never end, each running into the next: counted in one pass, then refused.
write('names_without_end', book(['Sheet1'], '<sheetData/>' + '<' * 1900000), SHEET_PART + ' の XML が正しくありません')
# Many sheets on one small part open; on one part of all the columns they reach the book's limit
# of row and column settings; on one large part, the book's limit of sheet text.
write('many_sheets_one_part', book([f'S{i}' for i in range(1, 1001)], '<sheetData/>'), 'read')
write('many_sheets_wide_columns', book([f'W{i}' if i != 62 else '%3 W' for i in range(1, 71)],
                                       '<cols>' + ALL_COLUMNS + '</cols><sheetData/>'),
      'シート「%3 W」までの列の幅、行の高さと非表示の行と列が多すぎます (ブック全体で 2000000 個まで)')
write('many_sheets_large_part', book([f'L{i}' if i != 54 else 'S%1x' for i in range(1, 61)],
                                     '<sheetData/>' + ' ' * 5000000),
      'シート「S%1x」までのシートの内容が大きすぎます')
# Cells beyond the book's limit, in a sheet whose name looks like a placeholder.
write('too_many_cells_odd_name', book(['S%1x', '%3'], '<sheetData><row r="1">' + '<c/>' * 1000001 + '</row></sheetData>'),
      'シート「S%1x」までのセルが多すぎます (ブック全体で 1000000 個まで)')
# A shared formula of 8,000 characters taken by 2,100 cells.
master = '+'.join(['A1'] * 2667)
write('shared_formula_amplified', book(['Sheet1'], '<sheetData><row r="1">'
                                       + f'<c r="B1"><f t="shared" ref="B1:B2101" si="0">{master}</f></c></row>'
                                       + ''.join(f'<row r="{r}"><c r="B{r}"><f t="shared" si="0"/></c></row>'
                                                 for r in range(2, 2102)) + '</sheetData>'),
      SHEET_PART + ' の共有数式から作る数式が長すぎます')

# A part whose headers claim more than one part may unpack to: refused before it is unpacked.
write('huge_part', book(['Sheet1'], '<sheetData/>'), SHEET_PART + ' が大きすぎます')
data = bytearray(open('huge_part.xlsx', 'rb').read())
with zipfile.ZipFile('huge_part.xlsx') as z:
    info = z.getinfo(SHEET_PART)
claimed = struct.pack('<I', 100 * 1024 * 1024)
data[info.header_offset + 22:info.header_offset + 26] = claimed  # the local header
at = data.find(b'PK\x01\x02')
while at >= 0:
    name_length = struct.unpack_from('<H', data, at + 28)[0]
    if data[at + 46:at + 46 + name_length].decode() == SHEET_PART:
        data[at + 24:at + 28] = claimed  # the central directory
    at = data.find(b'PK\x01\x02', at + 4)
open('huge_part.xlsx', 'wb').write(bytes(data))
