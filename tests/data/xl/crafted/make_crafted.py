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


def book(sheet_names, sheet, extra_parts=None, names='', styles=None):
    """A package whose sheets all point at the one sheet part (a name given as (name, None) has
    no part)."""
    sheets = ''.join(f'<sheet name="{escape(n)}" sheetId="{i + 1}"' + (' r:id="rId1"/>' if rel else '/>')
                     for i, (n, rel) in enumerate((n, True) if isinstance(n, str) else n for n in sheet_names))
    parts = {
        '[Content_Types].xml': HEAD + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/></Types>',
        '_rels/.rels': HEAD + f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}/officeDocument" '
        'Target="xl/workbook.xml"/></Relationships>',
        'xl/workbook.xml': HEAD + f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>{sheets}</sheets>{names}</workbook>',
        'xl/_rels/workbook.xml.rels': HEAD + f'<Relationships xmlns="{PKG}">'
        f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
        f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
        f'<Relationship Id="rId3" Type="{REL}/styles" Target="styles.xml"/></Relationships>',
        SHEET_PART: HEAD + f'<worksheet xmlns="{MAIN}">{sheet}</worksheet>',
    }
    if styles is not None:
        parts['xl/styles.xml'] = HEAD + f'<styleSheet xmlns="{MAIN}">{styles}</styleSheet>'
    parts.update(extra_parts or {})
    return parts


def write(name, parts, reason, twice=()):
    """twice: parts written a second time, as a damaged package may hold them."""
    with zipfile.ZipFile(name + '.xlsx', 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for part, text in list(parts.items()) + [(p, parts[p]) for p in twice]:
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
write('many_sheets_one_part', book([f'S{i}' for i in range(1, 256)], '<sheetData/>'), 'read')
write('many_sheets_wide_columns', book([f'W{i}' if i != 62 else '%3 W' for i in range(1, 71)],
                                       '<cols>' + ALL_COLUMNS + '</cols><sheetData/>'),
      'シート「%3 W」までの列の幅、行の高さと非表示の行と列が多すぎます (ブック全体で 2000000 個まで)')
write('many_sheets_large_part', book([f'L{i}' if i != 14 else 'S%1x' for i in range(1, 61)],
                                     '<sheetData/>' + ' ' * 5000000),
      'シート「S%1x」までのシートの内容が大きすぎます')
# Cells beyond the book's limit, in a sheet whose name looks like a placeholder.
write('too_many_cells_odd_name', book(['S%1x', '%3'], '<sheetData><row r="1">' + '<c/>' * 1000001 + '</row></sheetData>'),
      'シート「S%1x」までのセルが多すぎます (一つのシートで 120000 個、ブック全体で 380000 個まで)')
# One cell over what a sheet may hold, spelt as tersely as a cell can be.
write('too_many_cells_in_a_sheet', book(['Sheet1'], '<sheetData><row>' + '<c><v>1</v></c>' * 120001 + '</row></sheetData>'),
      'シート「Sheet1」までのセルが多すぎます (一つのシートで 120000 個')
# Four sheets on one part just within a sheet's cells go over the book's.
write('too_many_cells_in_the_book', book([f'C{i}' for i in range(1, 5)],
                                         '<sheetData>' + ('<row>' + '<c><v>1</v></c>' * 10000 + '</row>') * 11
                                         + '</sheetData>'),
      'シート「C4」までのセルが多すぎます')

# Texts beyond the format's own limits, refused before they are copied into every cell format or
# cell; the message quotes a few tens of characters of them.
LONG = 'x' * (20 * 1024 * 1024)
write('long_number_format', book(['Sheet1'], '<sheetData/>', styles=f'<numFmts count="1"><numFmt numFmtId="164" '
                                 f'formatCode="0{LONG}"/></numFmts><cellXfs count="1000">'
                                 + '<xf numFmtId="164"/>' * 1000 + '</cellXfs>'), 'が長すぎます (255 文字まで)')
write('long_font_name', book(['Sheet1'], '<sheetData/>', styles=f'<fonts count="2"><font><name val="A"/></font>'
                             f'<font><name val="{LONG}"/></font></fonts><cellXfs count="1000">'
                             + '<xf fontId="1"/>' * 1000 + '</cellXfs>'), 'フォント名')
# Cell formats differing in their font and fill, one more than a book may hold.
write('many_cell_formats', book(['Sheet1'], '<sheetData/>', styles='<fonts>' + ''.join(
    f'<font><sz val="{6 + i / 8}"/></font>' for i in range(256)) + '</fonts><fills>' + ''.join(
    f'<fill><patternFill patternType="solid"><fgColor rgb="FF0000{i:02X}"/></patternFill></fill>' for i in range(98))
    + '</fills><cellXfs>' + ''.join(f'<xf fontId="{i % 256}" fillId="{i // 256}"/>' for i in range(25001)) + '</cellXfs>'),
      'セルの書式が多すぎます (25000 個まで)')
# More names than a book may hold: refused by their count, before their spelling is looked at.
write('many_names', book(['Sheet1'], '<sheetData/>', names='<definedNames>'
                         + '<definedName name="n">Sheet1!$A$1</definedName>' * 100001 + '</definedNames>'),
      '名前が多すぎます (100000 個まで)')
write('long_inline_strings', book(['S1', 'S2', 'S3', 'S4'], '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>'
                                  + 'y' * (30 * 1024 * 1024) + '</t></is></c></row></sheetData>'),
      'シート「S1」のセル A1 の文字列が長すぎます (32767 文字まで)')
write('long_shared_string', book(['Sheet1'], '<sheetData/>', {
    'xl/sharedStrings.xml': HEAD + f'<sst xmlns="{MAIN}"><si><t>a</t></si><si><t>{LONG}</t></si></sst>'}),
      'xl/sharedStrings.xml の 2 番目の文字列が長すぎます')
write('long_formula', book(['Sheet1'], '<sheetData><row r="1"><c r="A1"><f>' + '+'.join(['1'] * 5000)
                           + '</f></c></row></sheetData>'), 'シート「Sheet1」のセル A1 の数式が長すぎます')
write('long_defined_name', book(['Sheet1'], '<sheetData/>', names='<definedNames>'
                                + f'<definedName name="{LONG[:len(LONG) // 2]}">Sheet1!$A$1</definedName>' * 2 + '</definedNames>'),
      'が長すぎます (255 文字まで)')
write('long_sheet_name_without_part', book([(LONG, None)], '<sheetData/>'), 'の本体への参照がありません')
write('long_sheet_name', book([LONG], '<sheetData/>'), 'は使えません')
# More sheets than a book may hold, refused before any is read.
write('too_many_sheets', book([f'H{i}' for i in range(1, 20001)], '<sheetData/>'), 'シートが多すぎます (255 枚まで)')

# Odd packages: a part twice, a part encrypted.
write('duplicate_entries', book(['Sheet1'], '<sheetData/>'), '中に同じ名前の部分が二つあります', twice=[SHEET_PART])
# A shared formula of 8,000 characters taken by 2,100 cells.
master = '+'.join(['$A$1'] * 1600)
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

# The workbook part marked encrypted in both its headers, as a password-protecting zip tool leaves it.
write('encrypted_part', book(['Sheet1'], '<sheetData/>'), 'パスワードで保護されているため開けません')
data = bytearray(open('encrypted_part.xlsx', 'rb').read())
with zipfile.ZipFile('encrypted_part.xlsx') as z:
    info = z.getinfo('xl/workbook.xml')
data[info.header_offset + 6] |= 1
at = data.find(b'PK\x01\x02')
while at >= 0:
    name_length = struct.unpack_from('<H', data, at + 28)[0]
    if data[at + 46:at + 46 + name_length].decode() == 'xl/workbook.xml':
        data[at + 8] |= 1
    at = data.find(b'PK\x01\x02', at + 4)
open('encrypted_part.xlsx', 'wb').write(bytes(data))
