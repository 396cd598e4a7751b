#pragma once
// Structured property editors: a row showing a field's name and a
// one-line-per-entry summary; a tap opens a modal panel that edits a deep
// copy of the value and hands it back through the callback when accepted (a
// tap on the mask, or on panel area no control takes, while isOk gives
// nothing). "取消" drops the copy. CustomAry edits a list of rows whose cells
// are nested structured editors; CustomSel picks one entry of a list.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controls/component/tableviewutil.hpp"
#include "app/views/editor/editorkit.hpp"
#include "core/table.hpp"

namespace editor {

class CustomBase;

// The open panel of a structured editor.
class EditPanel : public Modal {
 public:
  static constexpr engine::render::Colour4F kBrown{42 / 255.0f, 32 / 255.0f, 24 / 255.0f, 1};
  explicit EditPanel(CustomBase& owner);
  std::string_view typeName() const override { return "EditPanel"; }

  core::Value resData;   // the copy being edited
  core::Value descData;  // CustomSel: the summary of the entry last tapped here
  engine::Size viewSize;
  engine::Vec2 viewPos;  // lower-left corner
  engine::text::Label* stateLb = nullptr;
  engine::text::Label* errorLb = nullptr;
  engine::ui::Button* cancel = nullptr;
  engine::ui::Button* plus = nullptr;  // CustomAry's "＋"
  // CustomAry: the row nodes by row number (from 1).
  std::map<int, core::Ref<engine::Node>> resEditerAry;
  // CustomSel: the entries of this opening and their list.
  std::vector<core::Value> showList;
  app::UtilTableView* showTable = nullptr;
  float top() const { return viewPos.y + viewSize.height; }
};

class CustomBase : public engine::Node {
 public:
  using Callback = std::function<void(const core::Value& value, const core::Value& desc)>;
  ~CustomBase() override;

  void SetData(core::Value data);
  float GetHeight() const;
  void Update();
  void CreateEditPanel();
  void onOk();
  void onCancel();
  // The error text of the panel's copy, or nothing when it may be accepted.
  virtual std::optional<std::string> isOk() const { return std::nullopt; }

  core::Ref<core::Table> propInfo;
  Callback callback;
  core::Value resData;
  core::Value descData;  // text, or nothing
  engine::ui::Button* menuLabel = nullptr;
  core::Ref<EditPanel> editer;

 protected:
  friend struct CustomProp;
  CustomBase() = default;
  void build(core::Ref<core::Table> info, core::Value initData, Callback cb);
  virtual core::Value describe(const core::Value& data) const = 0;
  virtual void fillPanel() = 0;
  virtual void updatePanel() = 0;
};

class CustomAry : public CustomBase {
 public:
  std::string_view typeName() const override { return "CustomAry"; }
  std::optional<std::string> isOk() const override;
  static core::Value GetDesc(const core::Table& propInfo, const core::Value& dataAry);
  // The rows' columns: the column list, or the one descriptor.
  std::vector<core::Ref<core::Table>> columns() const;
  bool singleValues() const;
  // "＋" and "－" as the panel's buttons do.
  void addRow();
  void removeRow(int row);

 private:
  friend struct CustomProp;
  CustomAry() = default;
  core::Value describe(const core::Value& data) const override { return GetDesc(*propInfo, data); }
  void fillPanel() override;
  void updatePanel() override;
  void makeRow(int row);
  void placeRow(engine::Node& node, int row) const;
};

class CustomSel : public CustomBase {
 public:
  static constexpr engine::Color3B kCurrent{24, 221, 223};
  std::string_view typeName() const override { return "CustomSel"; }
  std::optional<std::string> isOk() const override;
  static core::Value GetDesc(const core::Table& propInfo, const core::Value& data);
  // The entries: showList, called when it is a function.
  static std::vector<core::Value> entries(const core::Table& propInfo);
  // A tap on entry i (from 0) of the open panel.
  void choose(std::size_t i);
  bool tapped = false;  // a row was tapped in the open panel

 private:
  friend struct CustomProp;
  CustomSel() = default;
  core::Value describe(const core::Value& data) const override { return GetDesc(*propInfo, data); }
  void fillPanel() override;
  void updatePanel() override;
};

struct CustomProp {
  // A CustomAry for "customAry", a CustomSel for "customSel", else nothing.
  static core::Ref<CustomBase> Create(const core::Ref<core::Table>& propInfo, float textfiledw, core::Value initData,
                                      CustomBase::Callback callback);
  // The summary text of a value, or nothing (also for another type).
  static core::Value GetDesc(const core::Table& propInfo, const core::Value& data);
};

}  // namespace editor
