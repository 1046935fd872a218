// ListDialogsRes.h: ids of the dialogs' own resources beyond resource.h: the
// about box's pictures.
#pragma once

#define IDB_ABOUT_PRODUCT 3560 // the product's picture in "Application Information"
#define IDB_ABOUT_MAKER 3561   // the maker's picture in "Vendor Information"
