#pragma once
// Opening the shared pickers for a form that takes what they hand back.
class GoodsPickerProtocol;
enum class PickerGoods;

// Shows the goods picker for `caller` (nullptr: nobody takes the goods) with `goods` listed at
// first, and puts the focus into its code box.
void openGoodsPicker(GoodsPickerProtocol* caller, PickerGoods goods);
