// Member tables of a symbol table and of a symbol.

#include <array>

#include "model/MapMark.h"
#include "model/MapMarks.h"
#include "script/DispatchTables.h"

namespace kartolo {
namespace {

// The index is not looked at: the answer is always an empty object reference.
void Figures(TMapMark&, TDispatchCall& call) { call.Return(Variant::Dispatch(nullptr)); }

// Twelve integers in the order of the figure record.  One that does not
// convert adds nothing and answers -1; the call itself still succeeds.
void AddFigure(TMapMark& mark, TDispatchCall& call)
{
    std::array<int32_t, MarkFigureFields> f{};
    for (int i = 0; i < MarkFigureFields; ++i) {
        auto value = ToInt32(call.Arg(i));
        if (!value) {
            call.ReturnInt(-1);
            return;
        }
        f[size_t(i)] = *value;
    }
    call.ReturnInt(mark.AddFigure(TMarkFigure{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]}));
}

}  // namespace

const TDispatchClass& MapMarksDispatch()
{
    static const TDispatchTable<TMapMarks> table{
        UnknownResult::Zero,
        {
            {1, "Count", Access::Read, IntRead<&TMapMarks::Count>},
            {2, "Items", Access::IndexedRead, ObjectAt<&TMapMarks::Item>},
            {3, "Add", Access::Method(0), IntFunction<&TMapMarks::Add>},
            {4, "Delete", Access::Method(1), IntMethod<&TMapMarks::Delete>},
            {5, "Insert", Access::Method(1), IntMethod<&TMapMarks::Insert>},
        }};
    return table;
}

const TDispatchClass& MapMarkDispatch()
{
    static const TDispatchTable<TMapMark> table{
        UnknownResult::Zero,
        {
            {1, "Figures", Access::IndexedRead, Figures},
            {2, "FiguresCount", Access::Read, IntRead<&TMapMark::FiguresCount>},
            {3, "Params", Access::Read, ObjectRead<&TMapMark::Params>},
            {4, "AddFigure", Access::Method(MarkFigureFields), AddFigure},
            {5, "DeleteFigure", Access::Method(1), IntMethod<&TMapMark::DeleteFigure>},
        }};
    return table;
}

}  // namespace kartolo
