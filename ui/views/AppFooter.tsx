// TEMPORARY placeholder: filled in by its own issue.
type Props = Record<string, never>;

export function AppFooter(_props: Props) {
  return <div>AppFooter</div>;
}
