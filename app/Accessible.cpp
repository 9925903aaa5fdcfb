#include "Accessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <QWindow>

namespace {

// A caption without its mnemonic marks ("&Payment" is "Payment", "&&" one "&").
QString WithoutMnemonic(const QString& Caption) {
  QString Out;
  for (qsizetype I = 0; I < Caption.size(); ++I) {
    if (Caption[I] == QLatin1Char('&')) {
      if (I + 1 < Caption.size() && Caption[I + 1] == QLatin1Char('&')) Out += Caption[++I];
      continue;
    }
    Out += Caption[I];
  }
  return Out;
}

// A part of a control with no QObject of its own (a page tab, an item of a list): Owner's
// interface is its parent.
class TPartAccessible : public QAccessibleInterface {
public:
  TPartAccessible(QWidget* Owner, int Index) : FOwner(Owner), FIndex(Index) {}
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FOwner ? FOwner->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return FOwner ? QAccessible::queryAccessibleInterface(FOwner) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

protected:
  QPointer<QWidget> FOwner;
  int FIndex;
};

class TPageTabAccessible : public TPartAccessible, public QAccessibleActionInterface {
public:
  using TPartAccessible::TPartAccessible;
  void* interface_cast(QAccessible::InterfaceType Type) override {
    return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  bool isValid() const override { return Bar() && FIndex < Bar()->count(); }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QString text(QAccessible::Text Kind) const override {
    if (!isValid()) return {};
    if (Kind == QAccessible::Name) {
      const QString Name = Bar()->accessibleTabName(FIndex);
      return Name.isEmpty() ? WithoutMnemonic(Bar()->tabText(FIndex)) : Name;
    }
    if (Kind == QAccessible::Description) return Bar()->tabToolTip(FIndex);
    return {};
  }
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect Tab = Bar()->tabRect(FIndex);
    return QRect(Bar()->mapToGlobal(Tab.topLeft()), Tab.size());
  }
  QAccessible::State state() const override {
    QAccessible::State State;
    if (!isValid()) {
      State.invalid = true;
      return State;
    }
    const bool Current = FIndex == Bar()->currentIndex();
    State.focusable = true;
    State.selectable = true;
    State.selected = Current;
    // Focused only while the focus is in the tab bar, not in a field of the page.
    State.focused = Current && Bar()->hasFocus();
    State.disabled = !Bar()->isEnabled() || !Bar()->isTabEnabled(FIndex);
    State.invisible = !Bar()->isVisible() || !Bar()->isTabVisible(FIndex);
    return State;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& Action) override {
    if (isValid() && Action == pressAction()) Bar()->setCurrentIndex(FIndex);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  QTabBar* Bar() const { return static_cast<QTabBar*>(FOwner.data()); }
};

class TListItemAccessible : public TPartAccessible {
public:
  using TPartAccessible::TPartAccessible;
  bool isValid() const override { return View() && Index().isValid(); }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QString text(QAccessible::Text Kind) const override {
    if (!isValid()) return {};
    if (Kind == QAccessible::Name) {
      const QVariant Spoken = Index().data(Qt::AccessibleTextRole);
      return Spoken.isValid() ? Spoken.toString() : Index().data(Qt::DisplayRole).toString();
    }
    if (Kind == QAccessible::Description)
      return Index().data(Qt::AccessibleDescriptionRole).toString();
    return {};
  }
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect Item = View()->visualRect(Index());
    return QRect(View()->viewport()->mapToGlobal(Item.topLeft()), Item.size());
  }
  QAccessible::State state() const override {
    QAccessible::State State;
    if (!isValid()) {
      State.invalid = true;
      return State;
    }
    const QModelIndex Item = Index();
    const Qt::ItemFlags Flags = Item.flags();
    // Drawn greyed, said as such: the item cannot be chosen.
    State.disabled = !(Flags & Qt::ItemIsEnabled);
    State.selectable = State.focusable = !State.disabled && (Flags & Qt::ItemIsSelectable);
    if (const QItemSelectionModel* Selection = View()->selectionModel()) {
      State.selected = Selection->isSelected(Item);
      State.focused = View()->hasFocus() && Selection->currentIndex() == Item;
    }
    State.invisible = !View()->viewport()->rect().intersects(View()->visualRect(Item));
    return State;
  }

private:
  QAbstractItemView* View() const { return static_cast<QAbstractItemView*>(FOwner.data()); }
  QModelIndex Index() const {
    const QAbstractItemModel* Model = View()->model();
    return Model ? Model->index(FIndex, 0, View()->rootIndex()) : QModelIndex();
  }
};

// A control whose parts are TPart interfaces, made when first asked for and kept while it lives.
template <typename TPart> class TPartsAccessible : public QAccessibleWidget {
public:
  TPartsAccessible(QWidget* Control, QAccessible::Role Role, int (*Count)(const QWidget*))
      : QAccessibleWidget(Control, Role), FCount(Count) {}
  ~TPartsAccessible() override {
    for (const QAccessible::Id Id : std::as_const(FIds))
      QAccessible::deleteAccessibleInterface(Id);
  }
  int childCount() const override { return FCount(widget()); }
  QAccessibleInterface* child(int Index) const override {
    if (Index < 0 || Index >= childCount()) return nullptr;
    auto Found = FIds.constFind(Index);
    if (Found == FIds.constEnd())
      Found =
          FIds.insert(Index, QAccessible::registerAccessibleInterface(new TPart(widget(), Index)));
    return QAccessible::accessibleInterface(*Found);
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    for (auto It = FIds.constBegin(); It != FIds.constEnd(); ++It)
      if (QAccessible::accessibleInterface(It.value()) == Child) return It.key();
    return -1;
  }

private:
  int (*FCount)(const QWidget*);
  mutable QHash<int, QAccessible::Id> FIds;
};

QAccessibleInterface* Factory(const QString& ClassName, QObject* Object) {
  auto* Widget = qobject_cast<QWidget*>(Object);
  if (!Widget) return nullptr;
  if (ClassName == QLatin1String("QTabBar"))
    return new TPartsAccessible<TPageTabAccessible>(
        Widget, QAccessible::PageTabList,
        [](const QWidget* Bar) { return static_cast<const QTabBar*>(Bar)->count(); });
  // The popup list of a QComboBox (its own class, a QListView).
  if (ClassName == QLatin1String("QComboBoxListView"))
    return new TPartsAccessible<TListItemAccessible>(
        Widget, QAccessible::List, [](const QWidget* List) {
          const auto* View = static_cast<const QAbstractItemView*>(List);
          return View->model() ? View->model()->rowCount(View->rootIndex()) : 0;
        });
  return nullptr;
}

} // namespace

void InstallAccessibleInterfaces() {
  QAccessible::installFactory(&Factory); // Qt keeps one entry per factory
}
