/*
 * Matches a validator finding against fixedConflicts. Each rule maps to one RefusalReason, and the
 * finding's member, day and shift fields are compared in the way the validator fills them for that
 * rule. Rules without a case fall to default and are never excused.
 */
#include "named_breaks.h"

#include "engine/fixed_conflicts.h"
#include "engine/model.h"

#include <algorithm>

namespace validator {

namespace {

// A member listed twice counts twice for the validator's ban and once for the program's.
bool listsAMemberTwice(const 組合せ記録& rec)
{
    // Compares the stored ids in メンバー, whose slot 0 holds the count, and skips entries that are
    // zero or less.
    for (int i = 1; i <= rec.メンバー[0]; ++i)
        for (int j = i + 1; j <= rec.メンバー[0]; ++j)
            if (rec.メンバー[size_t(i)] > 0 && rec.メンバー[size_t(i)] == rec.メンバー[size_t(j)])
                return true;
    return false;
}

template <class Pred>
bool anyBreak(Pred pred)
{
    return std::any_of(fixedConflicts.begin(), fixedConflicts.end(), pred);
}

}  // namespace

bool insideNamedBreak(const Violation& v)
{
    using R = RefusalReason;
    const auto spanned = [&v](R rule) {
        return anyBreak([&](const FixedConflict& c) {
            // The finding's day must fall within the conflict's first..last span.
            return c.rule == rule && c.m == v.member && c.first <= v.day && v.day <= c.last;
        });
    };
    switch (v.rule) {
    case Rule::MemberSchedule: return spanned(R::個人不可条件と一致);
    case Rule::NextDayBan: return spanned(R::連続勤務条件不可);
    case Rule::必須パターン: return spanned(R::必須パターンエラー);
    case Rule::WorkRun: return spanned(R::連続勤務日数オーバー);
    case Rule::週間勤務日数: return spanned(R::週間勤務日数不可);
    case Rule::ShiftSpacing: return spanned(R::最少勤務間隔);
    case Rule::禁止パターン:
        return anyBreak([&v](const FixedConflict& c) {
            // The validator puts the pattern row in shift and the pattern's start day in day, so
            // only a conflict starting on that very day matches.
            return c.rule == R::禁止パターン && c.m == v.member && c.pattern == v.shift && c.first == v.day;
        });
    case Rule::勤務回数:
        return anyBreak([&v](const FixedConflict& c) {
            return c.rule == R::勤務回数オーバー && c.m == v.member && c.shift == v.shift;
        });
    case Rule::組合せ禁止:
        // For bans, member holds the record number, and a record listing a member twice excuses
        // every finding it has.
        return listsAMemberTwice(Mem_Kinsi(v.member)) || anyBreak([&v](const FixedConflict& c) {
            return c.rule == R::組み合わせ禁止 && c.record == v.member && c.d == v.day;
        });
    // A target the fixed cells miss: no further than they force.
    case Rule::WorkDays:
        return anyBreak([&v](const FixedConflict& c) {
            // Here shift holds the days worked. With c.days 5, 5 worked days are excused and 6 are
            // not.
            return c.rule == R::出勤日数オーバー && c.m == v.member && v.shift <= c.days;
        });
    case Rule::RestDays:
        return anyBreak([&v](const FixedConflict& c) {
            // With Day_Cnt 30 and c.days 8, 22 or more worked days are excused.
            return c.rule == R::休み数オーバー && c.m == v.member && v.shift >= Day_Cnt - c.days;
        });
    case Rule::組合せ必須:
    case Rule::PairRecord:
        return anyBreak([&v](const FixedConflict& c) {
            return c.rule == R::None && c.record == v.member && c.d == v.day;
        });
    default: return false;
    }
}

}  // namespace validator
