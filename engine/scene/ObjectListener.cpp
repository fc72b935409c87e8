/*
 * Gives every listener callback a default, so a listener overrides only the events it needs. Each
 * bool callback returns false, and the others have empty bodies.
 */
#include "engine/scene/ObjectListener.h"

bool TObjectListener::OnObjectSignal(std::string, TObject*) {
    return false;
}
bool TObjectListener::OnToolsTaken(const TToolGiftList&, TObject*, float) {
    return false;
}
bool TObjectListener::OnToolApplied(TObject*, TTool*, bool) {
    return false;
}
// OnMouseDown ignores this return value.
bool TObjectListener::OnObjectClicked(TObject*) {
    return false;
}
bool TObjectListener::OnRaiseFlag(const TObjectFlag&, TObject*) {
    return false;
}
bool TObjectListener::OnPostEvent(const std::string&, int, int) {
    return false;
}
bool TObjectListener::OnFlagsRaised() {
    return false;
}
// Object path lists for locking, showing, activating and effects do nothing here by default.
void TObjectListener::OnUnlockObjects(const std::vector<TObjectPath>&) {}
void TObjectListener::OnLockObjects(const std::vector<TObjectPath>&) {}
void TObjectListener::OnActivateObjects(const std::vector<TObjectPath>&) {}
void TObjectListener::OnDeactivateObjects(const std::vector<TObjectPath>&) {}
void TObjectListener::OnShowObjects(const std::vector<TObjectPath>&) {}
void TObjectListener::OnHideObjects(const std::vector<TObjectPath>&) {}
void TObjectListener::OnEffList(const std::vector<TObjectPath>&, TObject*) {}
void TObjectListener::OnEffsList(const std::vector<TObjectPath>&, TObject*) {}
void TObjectListener::HookA() {}
void TObjectListener::OnAddTasks(const std::vector<std::string>&, TObject*) {}
void TObjectListener::OnRemoveTasks(const std::vector<std::string>&, TObject*) {}
void TObjectListener::OnAObjList(const std::vector<std::string>&, TObject*) {}
void TObjectListener::OnRObjList(const std::vector<std::string>&, TObject*) {}
void TObjectListener::OnCObjList(const std::vector<std::string>&, TObject*) {}
void TObjectListener::HookB(int) {}
// TObject's mouse handlers call these after their hit test; mouse-up is sent whether or not the
// object was hit.
void TObjectListener::OnObjectMouseEnter(TObject*, const TObjectMouseEvent&) {}
void TObjectListener::OnObjectMouseLeave(TObject*, const TObjectMouseEvent&) {}
void TObjectListener::OnObjectMouseOver(TObject*, const TObjectMouseEvent&) {}
void TObjectListener::OnObjectClickedAt(TObject*, const TObjectMouseEvent&) {}
void TObjectListener::OnObjectMouseUp(TObject*, const TObjectMouseEvent&) {}
void TObjectListener::HookC(int) {}
