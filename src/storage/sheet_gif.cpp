/*
 * Turns a sheet into a numbered series of GIF files in a folder. For each k from 1 to n,
 * SheetToGif writes the page index PictureIndex gives into the named cell, copies the range
 * PictureRange gives as a picture, and saves it as shift_k.gif, collecting the names that fail. On
 * the reservation sheet, UntakenReservationsLeftOut blanks the entries that name no shift type for
 * that time. It puts the typed block back whether the loop ends normally or by an exception. The
 * shared progress bar moves once per image, and Sw_中止 ends the loop early.
 */
#include "storage/sheet_gif.h"

#include "engine/convert.h"
#include "engine/model.h"
#include "platform/image/image_convert.h"
#include "platform/text/vb.h"
#include "shell/do_events.h"
#include "shell/globals.h"
#include "shell/excel_layer.h"
#include "shell/mymod.h"
#include "shell/status.h"
#include "workbook/sheet_names.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The entries of 予約表 that the generation passes over (the rest symbol, a text naming no shift,
// "*") are no reservation for the staff: while the pictures are made the sheet shows only those it
// takes, and then it gets back what was typed.
class UntakenReservationsLeftOut {
public:
    explicit UntakenReservationsLeftOut(xl::Worksheet& sheet)
    {
        // On any other sheet nothing is changed and restore does nothing.
        if (sheet.name() != kReservationSheet)
            return;
        const xl::Range range = sheet.range(u"Member_Rsv"_s);
        typed_ = range.block();
        xl::Block shown = typed_;
        bool any = false;
        for (int i = 1; i <= shown.rows(); ++i)
            for (int d = 1; d <= shown.columns(); ++d) {
                const QString text = XlText(shown(i, d));
                const int t = TypeIdx(text);
                // Empty cells stay as they are; a text whose TypeIdx falls outside 1..Type_Cnt is
                // blanked.
                if (!text.isEmpty() && (t < 1 || t > Type_Cnt)) {
                    shown(i, d) = QVariant();
                    any = true;
                }
            }
        // When nothing was blanked the sheet is not written, range_ stays empty, and restore has
        // nothing to do.
        if (!any)
            return;
        range.setBlock(shown);
        range_.emplace(range);
    }
    void restore()
    {
        if (range_)
            std::exchange(range_, std::nullopt)->setBlock(typed_);
    }

private:
    std::optional<xl::Range> range_;
    xl::Block typed_;
};

}  // namespace

std::optional<int> PictureIndex(const QString& sheetName, int k)
{
    // The first two sheets number their pages from 0 (k = 1 gives 0); the next three use k as it
    // is.
    if (sheetName == u"時間帯別"_s || sheetName == u"日別要員"_s)
        return k - 1;
    if (sheetName == u"シフト一覧"_s || sheetName == u"シフト別"_s || sheetName == u"個人別"_s)
        return k;
    return std::nullopt;
}

QString PictureRange(xl::Worksheet& sheet)
{
    const QString name = sheet.name();
    if (name == kRosterSheet)
        return u"A3:BK81"_s;
    if (name == u"時間帯別"_s)
        return u"A4:BN57"_s;
    // With 31 days and 10 shift types this gives "C4:AH16".
    if (name == u"シフト一覧"_s)
        return u"C4:"_s + ColName(Day_Cnt + 3) + QString::number(Type_Cnt + 6);
    if (name == u"日別要員"_s)
        return RangeAddr(sheet.range(u"A3"_s), Type_Cnt + 1, toLong(Val(XlText(sheet.range(u"YoinMax"_s).value()))) + 4);
    if (name == u"シフト別"_s)
        return u"B4:"_s + ColName(toLong(Val(XlText(sheet.range(u"A4"_s).value()))) + 4)
               + QString::number(Day_Cnt + 4);
    if (name == u"個人別"_s)
        return u"B3:H"_s + QString::number(Type_Cnt + 29);
    if (name == u"スケジュール"_s)
        return u"B3:AL"_s + QString::number(Member_Cnt + 4);
    if (name == u"予約表"_s)
        return u"A3:AG"_s + QString::number(Member_Cnt + 4);
    if (name == u"基本設定"_s)
        return u"A1:AN170"_s;
    if (name == u"要員設定"_s)
        return u"A1:DG60"_s;
    // A sheet with no range raises error 1004, which leaves SheetToGif after the blanked entries
    // are put back.
    throw xl::Error(1004, u"シート %1 には画像にする範囲がありません。"_s.arg(name));
}

bool SavePictureGif(const QImage& picture, const QString& imageName)
{
    // True when ImgConvert returns false or zero; SheetToGif lists the file as failed on a true
    // result.
    return !ImgConvert(imageName + u".gif"_s, picture);
}

QStringList SheetToGif(xl::Worksheet& sheet, const QString& folder, const QString& indexName, int n, int bar)
{
    setSharedProgress(bar, 0, n, 0);
    // Each index written recalculates its page before it is pictured.
    xlAppSetting(true, true, true);
    sheet.activate();
    sheet.protect(true, true, true, true);
    QStringList failed;
    UntakenReservationsLeftOut leftOut(sheet);
    try {
        for (int k = 1; k <= n; ++k) {
            // Letting events run between images is what lets the stop switch be set during the
            // loop.
            DoEvents();
            if (Sw_中止)
                break;
            if (const std::optional<int> index = PictureIndex(sheet.name(), k))
                sheet.range(indexName).setValue(double(*index));
            const xl::Range range = sheet.range(PictureRange(sheet));
            QImage picture;
            try {
                // On an error the picture stays a null image, and that is still passed on to be
                // saved.
                picture = range.copyPicture();
            } catch (const xl::Error&) {
                // A range too large to draw: that image is missing and reported with the others.
            }
            const QString imageName = folder + u"/shift_"_s + QString::number(k);
            if (SavePictureGif(picture, imageName))
                failed << imageName + u".gif"_s;
            setSharedProgress(bar, 0, n, k);
        }
    } catch (...) {
        leftOut.restore();
        throw;
    }
    // The typed entries come back on the normal path too, before the failed names are returned.
    leftOut.restore();
    return failed;
}
