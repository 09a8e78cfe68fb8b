/*
 * Implements ownership, naming and the clearing of references between components. An owner deletes
 * what it owns, and a component has at most one owner at a time. Published references of an owner
 * are matched to components by name, while references held elsewhere rely on the links that
 * FreeNotification sets up. Both are told of a component's end through Notification with opRemove,
 * so an override has to call the base version for published references to be cleared.
 */
#include "paneldesc/components/Component.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/Unicode.h"

#include <algorithm>

namespace {

void EraseOne(std::vector<TComponent*>& list, TComponent* item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

} // namespace

TComponent::TComponent(TComponent* owner) {
    if (owner) owner->InsertComponent(*this);
}

TComponent::~TComponent() {
    FDestroying = true;
    // The fields behind published references belong to a derived part that is already gone.
    FReferences.clear();
    // Everyone holding a reference to this component clears it before the component goes.
    while (!FFreeNotifies.empty()) {
        // Both lists are cut before the call, so the loop comes to an end and the other component
        // does not call back into this one when it is destroyed later.
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        EraseOne(other->FFreeNotifies, this);
        other->Notification(*this, TOperation::opRemove);
    }
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(*this);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Detached before the delete, so that its destructor finds no owner and does not come back
        // to this list.
        RemoveComponent(*last);
        delete last;
    }
}

// Called from the constructor, this gets a component that is still a plain TComponent without a
// name, so no published reference matches yet; SetName connects it later.
void TComponent::InsertComponent(TComponent& component) {
    if (component.FOwner) component.FOwner->RemoveComponent(component);
    FComponents.push_back(&component);
    component.FOwner = this;
    SetReferenceFor(component.FName, &component);
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent& component) {
    if (component.FOwner != this) return;
    // Sent while the component is still in the list and still has its owner, so a handler can look
    // at both.
    Notification(component, TOperation::opRemove);
    EraseOne(FComponents, &component);
    component.FOwner = nullptr;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (TComponent* component : FComponents)
        if (SameText(component->FName, name)) return component;
    return nullptr;
}

// The link is held on both sides: whichever component goes first can tell the other and take
// itself off the other's list.
void TComponent::FreeNotification(TComponent& other) {
    if (&other == this) return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), &other) == FFreeNotifies.end())
        FFreeNotifies.push_back(&other);
    if (std::find(other.FFreeNotifies.begin(), other.FFreeNotifies.end(), this) == other.FFreeNotifies.end())
        other.FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent& other) {
    EraseOne(FFreeNotifies, &other);
    EraseOne(other.FFreeNotifies, this);
}

void TComponent::Notification(TComponent& component, TOperation operation) {
    if (operation != TOperation::opRemove) return;
    for (const auto& reference : FReferences)
        if (reference.Get() == &component) reference.Set(nullptr);
}

const TComponent::TPublishedReference* TComponent::FindPublishedReference(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& reference : FReferences)
        if (SameText(reference.Name, name)) return &reference;
    return nullptr;
}

void TComponent::SetReferenceFor(std::string_view name, TComponent* component) {
    if (const TPublishedReference* reference = FindPublishedReference(name)) reference->Set(component);
}

// An empty name passes and is never a duplicate, because FindComponent returns null for it.
void TComponent::ValidateRename(const std::string& newName) const {
    if (!newName.empty() && !IsValidIdent(newName)) throw EComponentError(Format(Messages::SInvalidName, {newName}));
    if (!FOwner || SameText(FName, newName)) return;
    TComponent* other = FOwner->FindComponent(newName);
    if (other && other != this) throw EComponentError(Format(Messages::SDuplicateName, {newName}));
}

void TComponent::SetName(const std::string& newName) {
    if (newName == FName) return;
    ValidateRename(newName);
    // Validation came first, so a throw leaves name and references untouched. The old reference is
    // cleared before the new one is set: if SameText matches both names, they share one reference,
    // and the reverse order would leave it null.
    if (FOwner) FOwner->SetReferenceFor(FName, nullptr);
    FName = newName;
    if (FOwner) FOwner->SetReferenceFor(FName, this);
}

bool IsValidIdent(std::string_view name) {
    std::u16string units = Utf8ToUtf16(name);
    if (units.empty()) return false;
    std::size_t i = 0;
    bool first = true;
    while (i < units.size()) {
        char32_t c = units[i++];
        // A surrogate pair is judged as one code point; its halves would be classified separately
        // otherwise.
        if (IsHighSurrogate(c) && i < units.size() && IsLowSurrogate(units[i])) c = JoinSurrogates(c, units[i++]);
        if (first ? !IsComponentNameStart(c) : !IsComponentNamePart(c)) return false;
        first = false;
    }
    return true;
}

std::shared_mutex& GlobalNameLock() {
    // Created on first use, which the language makes thread-safe, and shared by all callers.
    static std::shared_mutex lock;
    return lock;
}
