#pragma once
// Table-driven dispatch tests: each row names a member, the flags and the
// script arguments of one call, and what the host must see.  Rows of one
// table run in order on one object, so a write can be followed by a read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/DispatchHost.h"

namespace kartolo::test {

inline constexpr uint16_t G = DISPATCH_PROPERTYGET;
inline constexpr uint16_t P = DISPATCH_PROPERTYPUT;
inline constexpr uint16_t M = DISPATCH_METHOD;

struct TExpect {
    enum Kind { Value, Object, AnyObject, Untouched } Kind = Value;
    Variant Expected;
    IUnknown* Identity = nullptr;
};

inline TExpect Is(Variant v) { return {TExpect::Value, std::move(v), nullptr}; }
inline TExpect IsInt(int32_t v) { return Is(Variant::Int32(v)); }
inline TExpect IsText(std::string_view utf8) { return Is(Text(utf8)); }
inline TExpect IsNull() { return Is(Variant::Null()); }
// This very model object, handed out as a dispatch reference.
inline TExpect IsObject(IDispatch* object) { return {TExpect::Object, {}, object}; }
// Some new object (made for the caller).
inline TExpect IsNewObject() { return {TExpect::AnyObject, {}, nullptr}; }
// The result slot keeps what the host put there.
inline TExpect Untouched() { return {TExpect::Untouched, {}, nullptr}; }

struct TRow {
    std::u16string Member;
    uint16_t Flags;
    std::vector<Variant> Args;
    HRESULT Status;
    TExpect Result;
};

// Checks one row; failing calls must set the argument-error slot to the
// argument count and leave the result alone, successful ones must leave the
// argument-error slot alone.
inline void CheckRow(IDispatch* object, const TRow& row, size_t index)
{
    SCOPED_TRACE("row " + std::to_string(index) + ": " + Utf16ToUtf8(row.Member));
    TInvokeResult r = Invoke(object, row.Member, row.Flags, row.Args);
    EXPECT_EQ(r.Status, row.Status);
    if (row.Status == S_OK) EXPECT_EQ(r.ArgErr, ArgErrMarker);
    else EXPECT_EQ(r.ArgErr, row.Args.size());
    switch (row.Result.Kind) {
    case TExpect::Value: EXPECT_EQ(r.Result, row.Result.Expected); break;
    case TExpect::Object:
        EXPECT_EQ(r.Result.vt(), VT_DISPATCH);
        EXPECT_EQ(r.Result.UnknownValue(), row.Result.Identity);
        break;
    case TExpect::AnyObject:
        EXPECT_EQ(r.Result.vt(), VT_DISPATCH);
        EXPECT_NE(r.Result.DispatchValue(), nullptr);
        break;
    case TExpect::Untouched: EXPECT_EQ(r.Result, ResultMarker()); break;
    }
}

inline void RunRows(IDispatch* object, const std::vector<TRow>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) CheckRow(object, rows[i], i);
}

}  // namespace kartolo::test
