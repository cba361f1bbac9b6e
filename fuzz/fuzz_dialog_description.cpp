// Dialog descriptions and the data block they address.  The dialog library
// is not part of a fuzz build (it needs Qt), so its Qt-free rules are
// compiled in here.
#include "dialogs/lib/DialogData.cpp"
#include "dialogs/lib/DialogDescription.cpp"

#include <vector>

namespace {

void Exercise(const std::vector<kartolo::DialogElement>& elements, kartolo::TDialogDataBlock& block)
{
    for (const kartolo::DialogElement& e : elements) {
        switch (e.kind) {
        case kartolo::DialogElementKind::Edit:
            if (auto text = block.ReadText(e.Offset())) block.WriteText(e.Offset(), *text + e.text);
            break;
        case kartolo::DialogElementKind::NumBox:
        case kartolo::DialogElementKind::ComboBox:
            if (auto value = block.ReadInt32(e.Offset())) block.WriteInt32(e.Offset(), *value + 1);
            break;
        case kartolo::DialogElementKind::Image:
            block.ReadPicture(e.Offset(), e.width > 0 ? e.width : 64, e.height > 0 ? e.height : 64);
            break;
        default:
            break;
        }
        Exercise(e.children, block);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    kartolo::DialogDescription parsed = kartolo::ParseDialogDescription(text);
    // The input doubles as the data block, so offsets meet real bytes.
    std::vector<uint8_t> bytes(data, data + size);
    kartolo::TDialogDataBlock block(bytes.data(), bytes.size());
    Exercise(parsed.elements, block);
    return 0;
}
