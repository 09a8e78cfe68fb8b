#pragma once
// TComponent: a named object with an owner that frees what it owns and tells others when a component goes.

#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

enum class TOperation : std::uint8_t { opInsert, opRemove };

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    virtual const char* ClassName() const { return "TComponent"; }

    const std::string& GetName() const { return FName; }
    // Checks the name (identifier, unused among the owner's components) and moves the owner's published
    // references from the old name to the new one.
    virtual void SetName(const std::string& newName);
    std::int32_t GetTag() const { return FTag; }
    void SetTag(std::int32_t value) { FTag = value; }

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<std::size_t>(index)); }
    // The owned component of that name, ASCII case ignored, or null.
    TComponent* FindComponent(std::string_view name) const;
    void InsertComponent(TComponent& component);
    void RemoveComponent(TComponent& component);
    // Frees every owned component, the last one first. A class that publishes references to its own fields
    // calls it in its destructor, so that the references are cleared while the fields still exist.
    void DestroyComponents();

    // While true a description is being applied: some setters only remember their value.
    bool Loading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }
    bool Destroying() const { return FDestroying; }
    // Called when applying a description has finished.
    virtual void Loaded() { FLoading = false; }

    // Asks this component to tell `other` (through Notification) when it is freed, and the other way round.
    void FreeNotification(TComponent& other);
    void RemoveFreeNotification(TComponent& other);
    // Told of a component that is inserted into or removed from this one's owned list, and of a component
    // asked for with FreeNotification that is being freed. Clears the published references to it.
    virtual void Notification(TComponent& component, TOperation operation);

    // A reference that can be found by its name and is set and cleared by the names of owned components.
    struct TPublishedReference {
        std::string Name;
        std::function<TComponent*()> Get;
        std::function<void(TComponent*)> Set;
    };
    const std::vector<TPublishedReference>& PublishedReferences() const { return FReferences; }
    const TPublishedReference* FindPublishedReference(std::string_view name) const;

protected:
    // Publishes a field under a name; it holds a component of type T or null.
    template <typename T> void PublishReference(std::string name, T*& field) {
        T** slot = &field;
        FReferences.push_back({std::move(name), [slot] { return static_cast<TComponent*>(*slot); },
                               [slot](TComponent* component) { *slot = dynamic_cast<T*>(component); }});
    }
    // Tests of SetName that may fail: the identifier test and the owner's duplicate test.
    void ValidateRename(const std::string& newName) const;

private:
    void SetReferenceFor(std::string_view name, TComponent* component);

    std::string FName;
    std::int32_t FTag = 0;
    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
    std::vector<TPublishedReference> FReferences;
    bool FLoading = false;
    bool FDestroying = false;
};

// A component name that is not empty: a letter of any script or "_" followed by letters, digits or "_" (the
// component name rule of paneldesc/core/Unicode.h, narrower than the identifiers of the text reader).
bool IsValidIdent(std::string_view name);

// The process-wide lock that guards component names; held for writing while a description is applied.
std::shared_mutex& GlobalNameLock();
