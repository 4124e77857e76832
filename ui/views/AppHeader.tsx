// TEMPORARY placeholder: filled in by its own issue.
type Props = Record<string, never>;

export function AppHeader(_props: Props) {
  return <div>AppHeader</div>;
}
