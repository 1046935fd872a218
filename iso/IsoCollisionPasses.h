// IsoCollisionPasses.h: making the 9660 names and the Joliet names of one
// directory unique by the renaming passes.
//
// A pass visits the children in list order; a child whose name another child
// holds at that moment (renamings made earlier in the pass counted) takes the
// hashed form of its name: IsoHashedName9660 (without extension for a
// directory), or the Joliet suffix form. Passes repeat while one renames
// something. So in a group of equal names all but the last one visited move
// on, and a child whose name a renamed one takes moves on too when that one
// comes earlier in the list.
//
// The passes are followed exactly, but computed by groups rather than child by
// child: each pass moves every group's members but its last at once, so a
// folder of thousands of recordings sharing one 8.3 name costs about one step
// per pass, not one per member. Where the passes would never end (the hash
// codes have four digits, so among thousands of recordings sharing one 8.3
// name a chain soon runs into itself and holds fewer names than the members
// on it), or would take more than 50,000 passes, the members still sharing a
// name leave it to the last of them and take forms of it with other codes, so
// that every name is unique either way.
#pragma once

#include "IsoWriteTree.h"

#include <string>
#include <vector>

// Renames the children's colliding 9660 and Joliet names (children in list
// order); the renamed names are reported into *report. kIsoOk, or
// kIsoErrTooManyCollisions when every code of a hashed form is taken.
int IsoResolveCollisions(const std::vector<IsoWriteNode*>& children, std::string* report);
